// A hand-over that cannot be done: the programs without an error trap end
// with a message; the work programs report it through their trap and go on.
#include <gtest/gtest.h>

#include <functional>

#include "platform/memory/test_platform.h"
#include "programs/tarvek/tarvek.h"
#include "programs/tvkarch/tvkarch.h"
#include "programs/tvkclose/tvkclose.h"
#include "programs/tvkmenu/tvkmenu.h"
#include "programs/tvkreflx/tvkreflx.h"

namespace tvk {
namespace {

TEST(FailedHandOver, StartScreenAndMenuEndWithTheFailure) {
    struct Case {
        std::function<int(Platform&)> program;
        const char* keys;
        int number;
        const char* outcome;
    } cases[] = {
        {RunTarvek, "x", 53, "handover failed 127"},
        {RunTvkmenu, "1{Enter}", 53, "handover failed 127"},
        {RunTvkmenu, "3{Enter}", 70, "handover failed 126"},
    };
    for (const auto& c : cases) {
        TestPlatform t(c.keys);
        t.start.Fail(c.number);
        EXPECT_EQ(RunUntilStop([&] { return c.program(t.platform); }), c.outcome) << c.keys;
    }
}

TEST(FailedHandOver, WorkProgramsReportItAndTryAgain) {
    const std::string designer_message =
        "   controllare dischetto !!     <ESC> torna inizio    <RETURN> prosegue";
    struct Case {
        const char* name;
        std::function<int(Platform&)> program;
        const char* keys;  // leave, then the answer to the trap's message
        std::string message;
    } cases[] = {
        {"TVKCLOSE", RunTvkclose, "{Esc}{Enter}", designer_message},
        {"TVKREFLX", RunTvkreflx, "{Esc}{Enter}", designer_message},
        // The diskette message, the general one, the main menu again, 0.
        {"TVKARCH", RunTvkarch, "0{Enter}{Enter}{Enter}0{Enter}", "   controllare dischetto !!"},
    };
    for (const auto& c : cases) {
        TestPlatform t(c.keys);
        t.start.Fail(53);
        std::string message;
        t.keyboard.on_wait = [&](size_t) {
            if (t.Row(25).find("controllare") != std::string::npos) message = t.Row(25);
        };
        EXPECT_EQ(RunUntilStop([&] { return c.program(t.platform); }), "handover TVKMENU") << c.name;
        EXPECT_EQ(message.substr(0, c.message.size()), c.message) << c.name;
        EXPECT_EQ(t.start.attempts, 2) << c.name;
        EXPECT_FALSE(t.archive.open) << c.name;  // closed again before the second attempt
    }
}

}  // namespace
}  // namespace tvk
