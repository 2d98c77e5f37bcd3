// TVKINIT in a real terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/e2e/tmux_driver.h"

namespace tvk::e2e {
namespace {

// A file that is missing or cannot be opened reads as an empty string, so a comparison with
// non-empty content fails instead of passing unnoticed.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A fresh folder, removed with what it holds.
struct Folder {
    // Must stay declared before path, which is initialised from it; members are built in
    // declaration order.
    const tvk::testing::TempFolder made{"tvk-init"};
    const std::string path = made.path();
};

TEST(TvkinitInTerminal, RefusesZeroThenWritesTenEmptyRecords) {
    Folder dir;
    const std::string archive = dir.path + "/ALTOP";
    TmuxSession t(BinDir() + "/TVKINIT", dir.path, {"TARVEK_ARCHIVE=" + archive});
    ASSERT_TRUE(t.WaitFor("quanti record vuoi allocare ? (max 999)")) << t.Screen();
    EXPECT_EQ(t.Row(3), std::string(23, ' ') + "INIZIALIZZAZIONE FILE  ' ALTOP '");

    t.Text("0");
    t.Keys("Enter");
    // The question is already on the screen, so waiting for its text would return at once; the
    // pause gives a wrong exit or a wrongly created file time to show.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(t.Screen().find("EXIT="), std::string::npos) << t.Screen();
    EXPECT_FALSE(std::filesystem::exists(archive));

    t.Text("10");
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor("EXIT=0")) << t.Screen();
    // Ten records of 86 bytes each make 860, all zero.
    EXPECT_EQ(ReadAll(archive), std::string(860, '\0'));
}

// Esc, Ctrl-C and Ctrl-D at the question end the program at once and leave
// an existing archive as it was.
TEST(TvkinitInTerminal, LeavingAtTheQuestionKeepsTheArchive) {
    for (const char* key : {"Escape", "C-c", "C-d"}) {
        SCOPED_TRACE(key);
        Folder dir;
        const std::string archive = dir.path + "/ALTOP";
        const std::string content(5 * 86, 'Z');
        // The temporary stream closes at the end of this statement, so the content is in the file
        // before the program starts.
        std::ofstream(archive, std::ios::binary) << content;
        TmuxSession t(BinDir() + "/TVKINIT", dir.path, {"TARVEK_ARCHIVE=" + archive});
        ASSERT_TRUE(t.WaitFor("quanti record vuoi allocare ? (max 999)")) << t.Screen();
        // A count is typed but not entered: were it taken, the first 3 * 86 = 258 bytes would turn
        // from Z to zero.
        t.Text("3");
        t.Keys(key);
        ASSERT_TRUE(t.WaitFor("EXIT=1")) << t.Screen();
        EXPECT_EQ(ReadAll(archive), content);
    }
}

TEST(TvkinitInTerminal, UnwritableArchiveEndsWithAMessage) {
    Folder dir;
    // The folder "missing" is never created, so the archive cannot be created inside it.
    const std::string archive = dir.path + "/missing/ALTOP";
    TmuxSession t(BinDir() + "/TVKINIT", dir.path, {"TARVEK_ARCHIVE=" + archive});
    ASSERT_TRUE(t.WaitFor("quanti record vuoi allocare ?")) << t.Screen();
    t.Text("3");
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor("EXIT=1")) << t.Screen();
    // One capture serves both checks, so the path and the failure number must be on the screen
    // together.
    const std::string screen = t.Screen();
    EXPECT_NE(screen.find(archive), std::string::npos) << screen;
    EXPECT_NE(screen.find("errore 53"), std::string::npos) << screen;
}

}  // namespace
}  // namespace tvk::e2e
