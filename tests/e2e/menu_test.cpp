// The start screen and the main menu in a real terminal.
#include <gtest/gtest.h>

#include <csignal>

#include "tests/e2e/tmux_driver.h"

namespace tvk::e2e {
namespace {

TEST(MenuInTerminal, StartScreenMenuRefusalAndEnd) {
    const tvk::testing::TempFolder folder("tvk-menu");
    std::string dir = folder.path();
    TmuxSession t(BinDir() + "/TARVEK", dir);
    ASSERT_TRUE(t.WaitFor("premi un tasto per continuare")) << t.Screen();
    EXPECT_NE(t.Row(2).find(" T A R V E K  -  2.0 "), std::string::npos);
    EXPECT_EQ(t.Row(1).substr(0, 3), "┌");

    t.Keys("Up");  // an extended key is a key like any other
    ASSERT_TRUE(t.WaitFor("scelta lavoro :")) << t.Screen();
    std::string menu = t.Screen();
    EXPECT_NE(menu.find("ARCHIVIO ALTOPARLANTI..............1"), std::string::npos);
    EXPECT_NE(menu.find("FINE LAVORO........................0"), std::string::npos);
    EXPECT_NE(menu.find("└──────────────────────────────────────────┘"), std::string::npos);

    t.Text("7");
    t.Keys("Enter");  // refused: the same screen asks again
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(t.Bell());  // (the start screen rang it too)
    EXPECT_NE(t.Screen().find("FINE LAVORO"), std::string::npos);
    EXPECT_EQ(t.Screen().find("EXIT="), std::string::npos);

    t.Text("0");
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor("EXIT=0")) << t.Screen();
    // The terminal is back to the shell: the menu is gone from the screen.
    EXPECT_EQ(t.Screen().find("FINE LAVORO"), std::string::npos);
}

TEST(MenuInTerminal, ChoiceHandsControlToTheSiblingProgram) {
    const tvk::testing::TempFolder folder("tvk-menu");
    std::string dir = folder.path();
    TmuxSession t(BinDir() + "/TVKMENU", dir, {"TARVEK_ARCHIVE=" + dir + "/ALTOP"});
    ASSERT_TRUE(t.WaitFor("scelta lavoro :")) << t.Screen();
    EXPECT_FALSE(t.Bell());
    t.Keys("Enter");  // an empty answer is refused with the bell
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(t.Bell());
    t.Text("2");
    t.Keys("Down");  // the exit key plays no part
    ASSERT_TRUE(t.WaitFor(" CASSA CHIUSA ")) << t.Screen();
    t.Keys("Escape");
    t.Keys("Escape");
}

TEST(MenuInTerminal, MissingSiblingEndsWithAMessage) {
    const tvk::testing::TempFolder folder("tvk-menu");
    std::string dir = folder.path();
    // A copy of the menu alone in a folder: its siblings are missing.
    std::system(("cp '" + BinDir() + "/TVKMENU' '" + dir + "/TVKMENU'").c_str());
    TmuxSession t("./TVKMENU", dir);
    ASSERT_TRUE(t.WaitFor("scelta lavoro :")) << t.Screen();
    t.Text("1");
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor("EXIT=127")) << t.Screen();
    EXPECT_NE(t.Screen().find("TVKARCH"), std::string::npos);
}

TEST(MenuInTerminal, WorkProgramWhoseMenuIsMissingReportsItAndGoesOn) {
    const tvk::testing::TempFolder folder("tvk-menu");
    std::string dir = folder.path();
    std::system(("cp '" + BinDir() + "/TVKCLOSE' '" + dir + "/TVKCLOSE'").c_str());
    TmuxSession t("./TVKCLOSE", dir, {"TARVEK_ARCHIVE=" + dir + "/ALTOP"});
    ASSERT_TRUE(t.WaitFor(" scelta altop. ")) << t.Screen();
    t.Keys("Escape");
    // The screen was cleared for the hand-over; the trap's message stands
    // on it, and the program goes on.
    ASSERT_TRUE(t.WaitFor("controllare dischetto !!")) << t.Screen();
    t.Keys("Escape");  // back to the first screen
    ASSERT_TRUE(t.WaitFor("<ESC> per uscire")) << t.Screen();
    EXPECT_NE(t.Row(1).find("┌"), std::string::npos);
    EXPECT_EQ(t.Screen().find("EXIT="), std::string::npos);
    int pid = t.ProgramPid();
    if (pid > 0) kill(pid, SIGTERM);
    ASSERT_TRUE(t.WaitFor("EXIT=143")) << t.Screen();
}

TEST(MenuInTerminal, SmallWindowAsksForMoreRoomThenShowsTheScreen) {
    const tvk::testing::TempFolder folder("tvk-menu");
    std::string dir = folder.path();
    TmuxSession t(BinDir() + "/TVKMENU", dir, {}, 70, 20);
    ASSERT_TRUE(t.WaitFor("80 colonne e 25 righe")) << t.Screen();
    t.Resize(80, 25);
    ASSERT_TRUE(t.WaitFor("FINE LAVORO........................0")) << t.Screen();
    EXPECT_EQ(t.Screen().find("colonne"), std::string::npos);
    t.Resize(100, 30);  // bigger is fine: the screen stays in the corner
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_NE(t.Row(16).find("FINE LAVORO"), std::string::npos);
    t.Text("0");
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor("EXIT=0")) << t.Screen();
}

TEST(MenuInTerminal, TerminationSignalRestoresTheTerminal) {
    const tvk::testing::TempFolder folder("tvk-menu");
    std::string dir = folder.path();
    TmuxSession t(BinDir() + "/TVKMENU", dir);
    ASSERT_TRUE(t.WaitFor("scelta lavoro :")) << t.Screen();
    int pid = t.ProgramPid();
    ASSERT_GT(pid, 0);
    kill(pid, SIGTERM);
    ASSERT_TRUE(t.WaitFor("EXIT=143")) << t.Screen();
    EXPECT_EQ(t.Screen().find("scelta lavoro"), std::string::npos);  // the shell's screen is back
}

}  // namespace
}  // namespace tvk::e2e
