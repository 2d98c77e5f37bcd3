// The start screen and the main menu on the in-memory platform.
#include <gtest/gtest.h>

#include "programs/tarvek/tarvek.h"
#include "programs/tvkmenu/tvkmenu.h"
#include "tests/support/memory/test_platform.h"

namespace tvk {
namespace {

TEST(StartScreen, LayoutThenAnyKeyLeadsToTheMenu) {
    // A letter, an arrow, Esc and a function key each get a fresh platform, as any of them has to
    // end the wait.
    for (const char* key : {"x", "{Up}", "{Esc}", "{F1}"}) {
        TestPlatform t(key);
        std::string screen;
        // Starts as true so that the check below fails if the program never waits for a key;
        // `screen`, left empty, would then give no rows and fail the size check.
        bool cursor_visible = true;
        // The screen has to be taken during the wait, because it is blank again by the time
        // RunUntilStop returns.
        t.keyboard.on_wait = [&](size_t) {
            screen = t.Screen();
            cursor_visible = t.console.model().cursor_visible;
        };
        EXPECT_EQ(RunUntilStop([&] { return RunTarvek(t.platform); }), "handover TVKMENU") << key;
        EXPECT_EQ(t.Beeps(), 1);
        EXPECT_FALSE(cursor_visible);
        for (int r = 1; r <= 25; ++r) EXPECT_EQ(t.Row(r), std::string(80, ' '));  // cleared before the hand-over
        std::vector<std::string> rows;
        // Only text ended by a newline becomes a row, so a count of 25 also proves that the last
        // row has its newline.
        for (size_t pos = 0, next; (next = screen.find('\n', pos)) != std::string::npos; pos = next + 1)
            rows.push_back(screen.substr(pos, next - pos));
        // An ASSERT, because the checks after it index `rows` directly.
        ASSERT_EQ(rows.size(), 25u);
        // Turns a screen column into a byte offset: column 32 is byte 33 here, not 31. This holds
        // only while no other multi-byte glyph stands before `col`.
        auto at = [&](int row, int col, const std::string& text) {
            // Row text is UTF-8; the frame glyph in column 1 is three bytes.
            EXPECT_EQ(rows[row - 1].substr(col - 1 + 2, text.size()), text) << "row " << row;
        };
        at(6, 32, " LUMAREX ");
        at(8, 14, kTarvekSubtitle);
        at(12, 25, "TARVEK ASSISTE IL RILEVAMENTO");
        at(13, 23, "DEI PARAMETRI DI UN ALTOPARLANTE E");
        at(14, 22, "IL PROGETTO DI CASSE CHIUSE O REFLEX");
        at(16, 15, "NOTIZIE PER L'USO SUI NUMERI 33,34,35,36,37,39,40");
        at(21, 25, " premi un tasto per continuare");
        EXPECT_EQ(rows[17].substr(0, 3), "├");
        // Byte 29 is column 28, by the same shift of two.
        EXPECT_EQ(rows[1].find(" T A R V E K  -  2.0 "), 29u);
    }
}

TEST(StartScreen, SubtitleIsOneLineOfCapitalsBlanksAndOneApostrophe) {
    std::string s = kTarvekSubtitle;
    EXPECT_EQ(s.size(), 52u);
    EXPECT_EQ(std::count(s.begin(), s.end(), '\''), 1);
    for (char c : s) EXPECT_TRUE((c >= 'A' && c <= 'Z') || c == ' ' || c == '\'') << c;
}

TEST(MainMenu, Screen) {
    TestPlatform t("0{Enter}");
    std::string row10, row8, row18, row25;
    // The two keys give two waits; only the first is kept, when nothing has been typed into the
    // field yet.
    t.keyboard.on_wait = [&](size_t delivered) {
        if (delivered) return;
        row8 = t.RowBytes(8);
        row10 = t.RowBytes(10);
        row18 = t.RowBytes(18);
        row25 = t.RowBytes(25);
    };
    RunUntilStop([&] { return RunTvkmenu(t.platform); });
    // RowBytes has one byte per column, so no shift is needed: offset 17 and length 44 are columns
    // 18 to 61, two corners around 42 line bytes.
    EXPECT_EQ(row8.substr(17, 44), char(218) + std::string(42, char(196)) + char(191));
    EXPECT_EQ(row18.substr(17, 44), char(192) + std::string(42, char(196)) + char(217));
    EXPECT_EQ(row10.substr(17, 44), char(179) + std::string("   ARCHIVIO ALTOPARLANTI..............1   ") + char(179));
    EXPECT_EQ(row25.substr(0, 20), "   scelta lavoro : _");
}

// The field is ended by Enter, by an arrow or, when empty, by Esc. Each refusal costs one beep and
// leaves the program waiting, so the beep count tells how many keys or answers were turned down.
// In "12{Enter}" the 2 is refused and the 1 stays as the choice.
TEST(MainMenu, Choices) {
    struct Case {
        const char* keys;
        const char* outcome;
        int beeps;
    } cases[] = {
        {"1{Enter}", "handover TVKARCH", 0},
        {"2{Down}", "handover TVKCLOSE", 0},  // the exit key plays no part
        {"3{Up}", "handover TVKREFLX", 0},
        {"0{Enter}", "end 0", 0},
        {"-{Enter}", "end 0", 0},                // a lone sign is 0
        {"+{Esc}{Up}", "end 0", 1},              // Esc in a full field is refused
        {"{Esc}{Enter}4{Enter}9{Enter}2{Enter}", "handover TVKCLOSE", 4},  // empty twice, 4 and 9 refused
        {"x.2{Enter}", "handover TVKCLOSE", 2},   // letters and the point refused by the field
        {"12{Enter}", "handover TVKARCH", 1},     // one character only
    };
    for (const auto& c : cases) {
        TestPlatform t(c.keys);
        EXPECT_EQ(RunUntilStop([&] { return RunTvkmenu(t.platform); }), c.outcome) << c.keys;
        EXPECT_EQ(t.Beeps(), c.beeps) << c.keys;
    }
}

TEST(MainMenu, RefusalRepeatsOnlyTheQuestion) {
    TestPlatform t("7{Enter}0{Enter}");
    std::vector<std::string> screens;
    t.keyboard.on_wait = [&](size_t) { screens.push_back(t.Screen()); };
    RunUntilStop([&] { return RunTvkmenu(t.platform); });
    // Four keys give four waits: screen 0 is taken before the 7, screen 2 after its Enter, when
    // the question stands again. Their equality shows that the 7 is wiped and no message is left
    // behind.
    ASSERT_EQ(screens.size(), 4u);
    EXPECT_EQ(screens[0], screens[2]);  // the same screen when the question comes again
}

}  // namespace
}  // namespace tvk
