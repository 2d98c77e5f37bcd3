// The framed screen and its title bar.
#include <gtest/gtest.h>

#include "programs/tvkarch/styles.h"
#include "programs/tvkclose/styles.h"
#include "programs/tvkreflx/styles.h"
#include "tests/support/memory/test_platform.h"
#include "toolkit/screen_frame.h"

namespace tvk {
namespace {

// Builds the expected row from pairs of CP437 code and repeat count, as UTF-8, because Row()
// returns UTF-8. RowBytes() gives one byte per column and is the one to use with column offsets.
std::string Glyphs(std::initializer_list<std::pair<int, int>> runs) {
    std::string s;
    for (auto [code, n] : runs)
        for (int i = 0; i < n; ++i) s += Cp437ToUtf8(uint8_t(code));
    return s;
}

// The box is 79 columns wide, 1 + 77 + 1, and column 80 stays blank on all its rows.
TEST(ScreenFrame, BoxBannerAndSeparator) {
    TestPlatform t;
    ScreenFrame f(t.console, FrameStyle{});
    f.DrawFrame();
    EXPECT_EQ(t.Row(1), Glyphs({{218, 1}, {196, 77}, {191, 1}, {32, 1}}));
    EXPECT_EQ(t.Row(3), Glyphs({{195, 1}, {196, 77}, {180, 1}, {32, 1}}));
    EXPECT_EQ(t.Row(24), Glyphs({{192, 1}, {196, 77}, {217, 1}, {32, 1}}));
    // Border and 26 blanks fill columns 1 to 27, the 21 characters of the banner 28 to 48, then 30
    // blanks lead to the border in column 79.
    EXPECT_EQ(t.Row(2), Glyphs({{179, 1}}) + std::string(26, ' ') + " T A R V E K  -  2.0 " + std::string(30, ' ') +
                            Glyphs({{179, 1}}) + " ");
    for (int c = 28; c <= 48; ++c) EXPECT_EQ(t.AttrAt(2, c), kReverse) << c;
    // The cells on both sides of the banner, to catch reverse video running one column too far.
    EXPECT_EQ(t.AttrAt(2, 27), kNormal);
    EXPECT_EQ(t.AttrAt(2, 49), kNormal);
    for (int r = 4; r <= 23; ++r) EXPECT_EQ(t.Row(r), Glyphs({{179, 1}, {32, 77}, {179, 1}, {32, 1}})) << r;
    EXPECT_EQ(t.Row(25), std::string(80, ' '));
}

// Titles are set flush right to column 77, so the start follows from the length: " caricamento "
// has 13 characters and begins at 77 - 13 + 1 = 65.
TEST(ScreenFrame, TagsAndTitlesByStyle) {
    struct Case {
        FrameStyle style;
        const char* title;
        const char* tag;  // at column 3, or "" for none
        int title_column; // 0: not written
    } cases[] = {
        {kArchFrame, " caricamento ", " ARCH. ALTOP. ", 65},
        {kReflexFrame, " variazione QL,FB,VB,DT ", " CASSA REFLEX ", 54},
        {kCloseFrame, " scelta altop. ", " CASSA CHIUSA ", 0},
        {FrameStyle{}, " x ", "", 0},
    };
    for (const auto& c : cases) {
        TestPlatform t;
        ScreenFrame f(t.console, c.style);
        f.title = c.title;
        f.DrawFrame();
        // Bytes and not UTF-8: the border glyphs take several bytes in UTF-8 and would shift the
        // offsets below.
        std::string row = t.RowBytes(2);
        if (*c.tag) {
            EXPECT_EQ(row.substr(2, strlen(c.tag)), c.tag);
            EXPECT_EQ(t.AttrAt(2, 3), kReverse);
        } else {
            EXPECT_EQ(row.substr(2, 14), std::string(14, ' '));
        }
        if (c.title_column) {
            EXPECT_EQ(row.substr(c.title_column - 1, strlen(c.title)), c.title);
            EXPECT_EQ(c.title_column - 1 + int(strlen(c.title)), 77);  // ends in column 77
        } else {
            // DrawFrame() leaves the title out for these styles even though it is set.
            EXPECT_EQ(row.find(c.title), std::string::npos) << c.title;
        }
        EXPECT_EQ(row.substr(27, 21), " T A R V E K  -  2.0 ");  // the banner stays whole
    }
}

// Setting 78 characters flush to column 77 would start in column 0, so the start is held at 1 and
// the title runs to column 78, over the border, the tag and the banner.
TEST(ScreenFrame, ReflexTitleOf78CharactersStartsInColumn1) {
    TestPlatform t;
    ScreenFrame f(t.console, kReflexFrame);
    f.title = std::string(78, 'x');
    f.DrawFrame();
    EXPECT_EQ(t.RowBytes(2).substr(0, 78), std::string(78, 'x'));
}

// The second drawing must also clear the inside of the box, or "dirt" would remain.
TEST(ScreenFrame, DrawingTwiceGivesTheSameScreen) {
    TestPlatform t;
    ScreenFrame f(t.console, kArchFrame);
    f.title = " stampa archivio ";
    f.DrawFrame();
    std::string once = t.Screen();
    t.console.PrintAt(10, 10, "dirt");
    f.DrawFrame();
    EXPECT_EQ(t.Screen(), once);
}

// The shorter title comes second on purpose: " scelta cassa " starts in column 64 and " variazioni
// " in 66, so without blanking two columns of the old one could stay.
TEST(ScreenFrame, SectionTitleInPlace) {
    TestPlatform t;
    ScreenFrame close(t.console, kCloseFrame);
    close.DrawFrame();
    close.ShowSectionTitle(" scelta cassa ");
    close.ShowSectionTitle(" variazioni ");
    std::string row = t.RowBytes(2);
    EXPECT_EQ(row.substr(59, 19), std::string(6, ' ') + " variazioni  ");  // blanked from column 60 first
    EXPECT_EQ(t.AttrAt(2, 66), kReverse);
    EXPECT_EQ(t.AttrAt(2, 65), kNormal);

    // A second frame on the same console; its DrawFrame() replaces the first one's row 2.
    ScreenFrame reflex(t.console, kReflexFrame);
    reflex.title = " menu principale ";
    reflex.DrawFrame();
    reflex.ShowSectionTitle(" variazione QL,FB,VB,DT ");
    // The new title is also stored in the frame, so a later DrawFrame() would show it and not the
    // menu title.
    EXPECT_EQ(reflex.title, " variazione QL,FB,VB,DT ");
    EXPECT_EQ(t.RowBytes(2).substr(53, 24), " variazione QL,FB,VB,DT ");
}

}  // namespace
}  // namespace tvk
