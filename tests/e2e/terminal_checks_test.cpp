// What the programs ask of the machine they start on: a real terminal that
// can place the cursor, a window big enough before a key is acted on, and
// the suite's own folder for every hand-over, with or without /proc.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/e2e/archive_bytes.h"
#include "tests/e2e/tmux_driver.h"

namespace tvk::e2e {
namespace {

// A fresh folder, removed with what it holds.
struct Folder {
    const tvk::testing::TempFolder made{"tvk-checks"};
    const std::string path = made.path();
};

// Without a terminal, or with one that cannot place the cursor, the program
// ends at once with a message on standard error (control characters in it
// escaped) and a failure status, having drawn nothing.
TEST(TerminalChecks, UnfitTerminalEndsAtOnceWithAMessage) {
    struct Case {
        const char* name;
        std::string command;  // the program's standard error goes to the file err
        const char* message;
    } cases[] = {
        {"input from a file", "TVKMENU </dev/null", "standard input is not a terminal"},
        {"input closed", "TVKMENU <&-", "standard input is not a terminal"},
        {"TERM=dumb", "env TERM=dumb TVKMENU", "TERM=dumb cannot"},
        {"TERM unset", "env -u TERM TVKMENU", "TERM= cannot"},
        {"control characters in TERM", "env TERM=\"$(printf 'x\\033[2Jy')\" TVKMENU", "TERM=x\\x1b[2Jy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder dir;
        std::string command = c.command;
        const std::string program = std::string("'").append(BinDir()).append("/TVKMENU'");
        command.replace(command.find("TVKMENU"), 7, program);
        TmuxSession t(command + " 2>err", dir.path);
        ASSERT_TRUE(t.WaitFor("EXIT=1")) << t.Screen();
        const std::string err = ReadFile(dir.path + "/err");
        EXPECT_NE(err.find("TVKMENU: "), std::string::npos) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_EQ(err.find('\033'), std::string::npos) << err;
        EXPECT_EQ(t.Screen().find("FINE LAVORO"), std::string::npos) << t.Screen();
    }
}

// Keys typed while the window is too small are held: the menu does not end
// blind, and acts on them once the window is big enough.
TEST(TerminalChecks, KeysWaitWhileTheWindowIsTooSmall) {
    Folder dir;
    TmuxSession t(BinDir() + "/TVKMENU", dir.path, {}, 70, 20);
    ASSERT_TRUE(t.WaitFor("80 colonne e 25 righe")) << t.Screen();
    t.Text("0");
    t.Keys("Enter");
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(t.Screen().find("EXIT="), std::string::npos) << t.Screen();
    t.Resize(80, 25);
    ASSERT_TRUE(t.WaitFor("EXIT=0")) << t.Screen();
}

// With /proc hidden (a private mount namespace with an empty /proc over
// it), every hand-over still starts the suite's own program by its absolute
// path: same-named programs in the working folder are never run, and a
// program started by a bare name, whose folder nobody can know, ends with a
// message naming the program it could not start.
TEST(TerminalChecks, HandOverWithoutProc) {
#ifdef __SANITIZE_ADDRESS__
    // The checkers' runtime reads its options and ends through /proc.
    GTEST_SKIP() << "programs built with the address checker cannot run without /proc";
#endif
    const char* probe = "unshare -rm sh -c 'mount -t tmpfs none /proc && ! test -e /proc/self/exe' 2>/dev/null";
    if (std::system(probe) != 0) GTEST_SKIP() << "no private mount namespace here (unshare -rm); /proc cannot be hidden";
    const std::string hidden = "unshare -rm sh -c \"mount -t tmpfs none /proc && ";

    Folder dir;
    for (const char* name : {"TVKMENU", "TVKARCH"}) {
        const std::string decoy = dir.path + "/" + name;
        std::ofstream(decoy) << "#!/bin/sh\ntouch '" << dir.path << "/decoy-ran'\n";
        std::filesystem::permissions(decoy, std::filesystem::perms::owner_all);
    }
    const std::vector<std::string> env = {"TARVEK_ARCHIVE=" + dir.path + "/ALTOP"};
    {
        TmuxSession t(hidden + "exec '" + BinDir() + "/TARVEK'\"", dir.path, env);
        ASSERT_TRUE(t.WaitFor("premi un tasto per continuare")) << t.Screen();
        t.Keys("Enter");
        ASSERT_TRUE(t.WaitFor("ARCHIVIO ALTOPARLANTI")) << t.Screen();
        t.Text("1");
        t.Keys("Enter");
        ASSERT_TRUE(t.WaitFor(" menu principale ")) << t.Screen();
        t.Text("0");
        t.Keys("Enter");
        ASSERT_TRUE(t.WaitFor("ARCHIVIO ALTOPARLANTI")) << t.Screen();
        t.Text("0");
        t.Keys("Enter");
        ASSERT_TRUE(t.WaitFor("EXIT=0")) << t.Screen();
    }
    {
        TmuxSession t(hidden + "export PATH='" + BinDir() + "':\\$PATH && exec TARVEK 2>err\"", dir.path, env);
        ASSERT_TRUE(t.WaitFor("premi un tasto per continuare")) << t.Screen();
        t.Keys("Enter");
        ASSERT_TRUE(t.WaitFor("EXIT=")) << t.Screen();
        EXPECT_NE(t.Screen().find("EXIT=127"), std::string::npos) << t.Screen();
        const std::string err = ReadFile(dir.path + "/err");
        EXPECT_NE(err.find("TARVEK: impossibile avviare TVKMENU"), std::string::npos) << err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path + "/decoy-ran"));
}

}  // namespace
}  // namespace tvk::e2e
