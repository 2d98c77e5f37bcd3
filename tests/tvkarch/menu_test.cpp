// The main menu, the insertion sub-menu, the way into and out of the jobs
// and the hand-over back to the main menu of the suite.
#include <gtest/gtest.h>

#include "tests/tvkarch/arch_fixture.h"

namespace tvk::test {
namespace {

TEST(ArchMenu, ScreenAndEndOfWork) {
    TestPlatform t("0{Enter}");
    Snapshots shots(t);
    EXPECT_EQ(RunArch(t), "handover TVKMENU");
    EXPECT_FALSE(t.archive.open);
    EXPECT_EQ(t.archive.closes, 1);
    EXPECT_EQ(t.archive.path, "ALTOP");

    const auto& menu = shots.First("scelta lavoro :");
    EXPECT_EQ(menu.At(2, 3, 14), " ARCH. ALTOP. ");
    EXPECT_EQ(menu.At(2, 61, 17), " menu principale ");
    EXPECT_EQ(menu.At(7, 27, 26), "\xDA" + std::string(24, '\xC4') + "\xBF");
    EXPECT_EQ(menu.At(12, 27, 26), "\xB3   CANCELLAZIONE....3   \xB3");
    EXPECT_EQ(menu.At(16, 31, 18), "FINE LAVORO......0");
    EXPECT_EQ(menu.At(17, 27, 26), "\xC0" + std::string(24, '\xC4') + "\xD9");
    EXPECT_EQ(menu.At(25, 4, 17), "scelta lavoro : _");
    // The screen is cleared when the program ends.
    EXPECT_EQ(t.RowBytes(2), std::string(80, ' '));
}

TEST(ArchMenu, RefusedChoicesBeepWithoutRedrawing) {
    for (const char* answer : {"5{Enter}", "9{Enter}", "a{Enter}", "{Enter}", "{Esc}", "-{Enter}"}) {
        TestPlatform t(std::string(answer) + "0{Enter}");
        Snapshots shots(t);
        EXPECT_EQ(RunArch(t), "handover TVKMENU") << answer;
        EXPECT_EQ(t.Beeps(), 1) << answer;
        EXPECT_EQ(shots.Count("scelta lavoro :"), int(shots.shots.size())) << answer;
    }
}

TEST(ArchMenu, InsertionSubMenuAsksAtColumn72) {
    TestPlatform t("1{Enter}3{Enter}0{Enter}{Enter}x");
    Snapshots shots(t);
    EXPECT_EQ(RunArch(t), "keys exhausted");
    const auto& sub = shots.First("opzioni :");
    const std::string question = "scelta lavoro :  1" + std::string(40, ' ') + "opzioni :";
    EXPECT_EQ(sub.At(25, 4, 67), question);
    EXPECT_EQ(sub.At(25, 72, 1), "_");
    EXPECT_EQ(sub.At(18, 18, 1), "\xDA");
    EXPECT_EQ(sub.At(19, 22, 36), "VALORI MISURATI AL BANCO...........1");
    EXPECT_EQ(sub.At(21, 22, 36), "VALORI RILEVATI DAL DATA-SHEET.....2");
    EXPECT_EQ(sub.At(22, 61, 1), "\xD9");
    // 3, 0 and the empty answer beep; the question stands again each time.
    EXPECT_EQ(t.Beeps(), 3);
    EXPECT_EQ(At(t, 25, 4, 67), question);
}

// Every job but the listing opens at its code field with 0, refuses 0, and
// Esc there (or in the listing's first field) leads back to the main menu.
TEST(ArchMenu, JobsStartAtCodeZeroAndEscLeadsBack) {
    struct Case {
        const char* choice;
        const char* title;
    };
    for (const Case& c : {Case{"1{Enter}1{Enter}", " caricamento "}, Case{"1{Enter}2{Enter}", " caricamento "},
                          Case{"2{Enter}", " variazione "}, Case{"3{Enter}", " cancellazione "}}) {
        TestPlatform t(std::string(c.choice) + "{Enter}{Esc}0{Enter}");
        Snapshots shots(t);
        EXPECT_EQ(RunArch(t), "handover TVKMENU") << c.choice;
        const auto& job = shots.First(" <ESC> per uscire ");
        EXPECT_NE(job.Row(2).find(c.title), std::string::npos) << c.choice;
        EXPECT_EQ(job.At(4, 37, 3), "0__") << c.choice;
        EXPECT_EQ(t.Beeps(), 1) << c.choice;  // the code 0
        // Back at the main menu: its title, and 0 ends the work.
        EXPECT_NE(shots.Last("scelta lavoro :").Row(2).find(" menu principale "), std::string::npos);
    }
    TestPlatform t("4{Enter}{Esc}0{Enter}");
    EXPECT_EQ(RunArch(t), "handover TVKMENU");
}

}  // namespace
}  // namespace tvk::test
