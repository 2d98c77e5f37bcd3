// The picture as the terminal shows it (braille) and as it is kept (PNG).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/pictures/braille_render.h"
#include "platform/devices/device_factory.h"
#include "platform/pictures/png_writer.h"
#include "platform/devices/terminal_reply.h"
#include "platform/devices/terminal_session.h"
#include "tests/plot/terminal_fake_session.h"
#include "plot/picture_drawing.h"
#include "tests/archive/os_fixtures.h"

#include <png.h>

namespace tvk {
namespace {

// The braille text back to its dots: dots[y][x] over 4 rows and 2 columns
// per cell.  Fails the test on anything but blanks and braille.
std::vector<std::vector<bool>> DecodeBraille(const std::string& text, int cols, int rows) {
    std::vector<std::vector<bool>> dots(4 * rows, std::vector<bool>(2 * cols, false));
    static constexpr int kBitRow[8] = {0, 1, 2, 0, 1, 2, 3, 3};
    static constexpr int kBitCol[8] = {0, 0, 0, 1, 1, 1, 0, 1};
    int row = 0, col = 0;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = text[i];
        if (c == '\r') {
            EXPECT_EQ(text.substr(i, 2), "\r\n");
            EXPECT_EQ(col, cols) << "short row " << row;
            ++row, col = 0, i += 2;
            continue;
        }
        int bits = 0;
        if (c == ' ') {
            i += 1;
        } else {
            EXPECT_EQ(c, 0xE2) << "not braille at byte " << i;
            bits = ((text[i + 1] & 0x03) << 6) | (text[i + 2] & 0x3F);
            i += 3;
        }
        for (int b = 0; b < 8; ++b)
            if (bits & (1 << b)) dots[4 * row + kBitRow[b]][2 * col + kBitCol[b]] = true;
        ++col;
    }
    EXPECT_EQ(row, rows - 1) << "row count";
    EXPECT_EQ(col, cols - 1) << "the last cell of the last row is left out";
    return dots;
}

TEST(Braille, EightyByTwentyFiveMapsFourByTwoPixelsPerDot) {
    Picture pic;
    pic.Set(4, 2);      // dot (1, 1): cell 0, dot column 1, dot row 1
    pic.Set(639, 199);  // last cell of the last row: not written
    pic.Set(0, 198);    // last row, first cell, dot row 3
    std::string text = RenderBraille(pic, 80, 25);
    std::string first = text.substr(0, text.find("\r\n"));
    EXPECT_EQ(first.substr(0, 3), "\u2810");  // dot 5
    EXPECT_EQ(first.substr(3), std::string(79, ' '));
    std::string last = text.substr(text.rfind("\r\n") + 2);
    EXPECT_EQ(last, "\u2840" + std::string(78, ' '));  // dot 7, then 78 blanks and no 80th cell
}

// Lines one pixel thin stay visible and unbroken at any window size,
// smaller or larger than the picture.
TEST(Braille, OnePixelLinesSurviveEveryWindowSize) {
    Picture pic;
    DrawLine(pic, 0, 101, 639, 101);
    DrawLine(pic, 333, 0, 333, 199);
    DrawLine(pic, 0, 0, 0, 199);
    struct Size {
        int cols, rows;
    };
    for (Size s : {Size{80, 25}, Size{81, 24}, Size{132, 43}, Size{211, 61}, Size{400, 120}}) {
        auto dots = DecodeBraille(RenderBraille(pic, s.cols, s.rows), s.cols, s.rows);
        int width = 2 * s.cols, height = 4 * s.rows;
        int hrow = -1, vcol = -1;
        for (int y = 0; y < height; ++y)
            if (dots[y][width / 2 - 3]) hrow = y;  // a column away from the vertical line
        for (int x = 2; x < width; ++x)
            if (dots[height / 3][x]) vcol = x;
        ASSERT_GE(hrow, 0) << s.cols << "x" << s.rows;
        ASSERT_GE(vcol, 0) << s.cols << "x" << s.rows;
        for (int x = 0; x < width - 2; ++x) EXPECT_TRUE(dots[hrow][x]) << s.cols << "x" << s.rows << " x " << x;
        for (int y = 0; y < height - 4; ++y) {
            EXPECT_TRUE(dots[y][vcol]) << s.cols << "x" << s.rows << " y " << y;
            EXPECT_TRUE(dots[y][0]) << s.cols << "x" << s.rows << " y " << y;
        }
        EXPECT_NEAR(double(hrow) / height, 101.0 / 200, 1.0 / height + 0.01);
        EXPECT_NEAR(double(vcol) / width, 333.0 / 640, 1.0 / width + 0.01);
    }
}


// The rows of rendered text, split at the line ends.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t next; (next = text.find("\r\n", at)) != std::string::npos; at = next + 2)
        lines.push_back(text.substr(at, next - at));
    lines.push_back(text.substr(at));
    return lines;
}

TEST(Braille, TextCellsAreWrittenAsTheirCharacters) {
    Picture pic;
    DrawText(pic, 3, 3, "110");
    DrawText(pic, 1, 14, "RISPOSTA");
    DrawText(pic, 10, 30, "Hz");
    DrawLine(pic, 240, 72, 247, 79);  // a curve through the "z" of row 10: braille there
    auto lines = Lines(RenderBraille(pic, 80, 25));
    EXPECT_EQ(lines[2].substr(2, 3), "110");
    EXPECT_EQ(lines[0].substr(13, 8), "RISPOSTA");
    EXPECT_EQ(lines[9].substr(29, 1), "H");
    EXPECT_NE(lines[9].substr(30, 1), "z");
    EXPECT_EQ(uint8_t(lines[9][30]), 0xE2);

    // Too small a window: braille only.
    EXPECT_EQ(RenderBraille(pic, 79, 25).find("110"), std::string::npos);
}

// A rendered row as its cells: one character or one braille sign each.
std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    for (size_t i = 0; i < line.size();) {
        size_t n = uint8_t(line[i]) == 0xE2 ? 3 : 1;
        cells.push_back(line.substr(i, n));
        i += n;
    }
    return cells;
}

// In every window of at least 80 x 25 cells each label is written whole and
// in order, once, and every other cell shows exactly the dots of the curves
// alone: no trace of a glyph beside its label, and the larger window's finer
// dots kept right up to the labels.
TEST(Braille, LabelsStayWholeAndCurvesKeepTheirDotsInLargerWindows) {
    struct Label {
        int row, col;
        const char* text;
    };
    const std::vector<Label> labels = {
        {1, 30, "RISPOSTA IN FREQUENZA"}, {3, 3, "110"}, {12, 3, "16mm"}, {13, 3, "5 mm"},
        {24, 9, "50"},  {24, 30, "200"}, {24, 60, "2k"},  {24, 75, "20k"},
    };
    Picture curves;
    DrawLine(curves, 50, 0, 50, 199);     // the left axis, right beside the level labels
    DrawLine(curves, 50, 182, 639, 182);  // the frequency axis, just above its labels
    DrawLine(curves, 60, 20, 639, 150);   // a response curve
    DrawLine(curves, 0, 9, 639, 9);       // a line just under the title
    Picture pic = curves;
    for (const Label& l : labels) DrawText(pic, l.row, l.col, l.text);

    for (auto [cols, rows] : {std::pair{80, 25}, {100, 30}, {120, 40}, {160, 50}, {133, 37}}) {
        auto lines = Lines(RenderBraille(pic, cols, rows));
        auto bare = Lines(RenderBraille(curves, cols, rows));
        ASSERT_EQ(lines.size(), size_t(rows));
        size_t letters = 0;
        for (int r = 0; r < rows; ++r) {
            auto cells = Cells(lines[r]), bare_cells = Cells(bare[r]);
            ASSERT_EQ(cells.size(), bare_cells.size()) << cols << "x" << rows << " row " << r;
            for (size_t c = 0; c < cells.size(); ++c) {
                if (cells[c].size() == 1 && cells[c] != " ") {
                    ++letters;
                    continue;
                }
                EXPECT_EQ(cells[c], bare_cells[c]) << cols << "x" << rows << " row " << r << " col " << c;
            }
        }
        size_t expected_letters = 0;
        for (const Label& l : labels) {
            expected_letters += std::string(l.text).size() - std::count(l.text, l.text + strlen(l.text), ' ');
            int found = 0;
            for (const std::string& line : lines) {
                auto cells = Cells(line);
                std::string joined;
                for (const std::string& cell : cells) joined += cell.size() == 1 ? cell : "#";
                for (size_t at = joined.find(l.text); at != std::string::npos; at = joined.find(l.text, at + 1)) ++found;
            }
            EXPECT_EQ(found, 1) << cols << "x" << rows << " \"" << l.text << "\"";
        }
        EXPECT_EQ(letters, expected_letters) << cols << "x" << rows;
    }
}

TEST(TerminalGraphics, SymbolsFillTheWindowAndFollowAResize) {
    FakeSession session;
    Settings settings;
    settings.graphics = "symbols";
    auto graphics = MakeTerminalGraphics(session, settings, "/nonexistent-folder/X.PNG");
    Picture pic;
    DrawBox(pic, 60, 20, 639, 180);

    graphics->Enter();
    ASSERT_TRUE(session.redraw);
    EXPECT_NE(session.written.find("\x1b[H\x1b[2J"), std::string::npos);
    session.written.clear();
    graphics->Show(pic);
    EXPECT_NE(session.written.find("\x1b[H\x1b[2J" + RenderBraille(pic, 80, 25)), std::string::npos);

    session.written.clear();
    session.lines = 50, session.columns = 160;
    session.redraw();
    EXPECT_NE(session.written.find(RenderBraille(pic, 160, 50)), std::string::npos);

    graphics->Keep(pic);  // an unwritable PNG path costs nothing else
    graphics->Leave();
    EXPECT_FALSE(session.redraw);
}

// Forced by the settings, sixel and kitty images are written even where the
// terminal database does not list them.
TEST(TerminalGraphics, ForcedImageKindsWriteTheirSequences) {
    struct Case {
        const char* kind;
        const char* begins;
    };
    for (Case c : {Case{"sixel", "\x1bP"}, Case{"kitty", "\x1b_G"}}) {
        FakeSession session;
        Settings settings;
        settings.graphics = c.kind;
        auto graphics = MakeTerminalGraphics(session, settings, "/nonexistent-folder/X.PNG");
        Picture pic;
        DrawBox(pic, 60, 20, 639, 180);
        graphics->Enter();
        session.written.clear();
        graphics->Show(pic);
        EXPECT_NE(session.written.find(c.begins), std::string::npos) << c.kind;
        EXPECT_EQ(session.written.find("\xe2\xa0"), std::string::npos) << c.kind << " fell back to braille";
        graphics->Leave();
    }
}

// Replies of the terminal told apart from keys typed while they came.
TEST(TerminalReply, RepliesAreSeparatedFromTypedKeysAndRead) {
    struct Case {
        std::string bytes;
        std::string typed;
        bool complete, kitty, sixel;
    };
    const std::vector<Case> cases = {
        {"\x1b[?63;1;2;3;4;6;8;9;15c", "", true, false, true},           // a VT340
        {"\x1b[?62;22c", "", true, false, false},                         // no sixel
        {"\x1b[?64;14c", "", true, false, false},                         // 14 is not 4
        {"\x1b_Gi=31;OK\x1b\\\x1b[?62;4c", "", true, true, true},         // kitty and sixel
        {"\x1b_Gi=31;ENOTSUPPORTED\x1b\\\x1b[?62c", "", true, false, false},
        {"a\x1b[?62;4cb", "ab", true, false, true},                        // keys around the reply
        {"x\x1b[?62;4", "x", false, false, false},                         // reply cut short
        {"\x1b[A", "\x1b[A", false, false, false},                         // a cursor key is typed
    };
    for (const Case& c : cases) {
        SplitReply split = SplitTerminalReply(c.bytes);
        EXPECT_EQ(split.typed, c.typed) << c.bytes.substr(1);
        EXPECT_EQ(split.complete, c.complete) << c.bytes.substr(1);
        if (!split.complete) continue;
        GraphicsSupport g = ReadGraphicsSupport(split.replies);
        EXPECT_EQ(g.kitty, c.kitty) << c.bytes.substr(1);
        EXPECT_EQ(g.sixel, c.sixel) << c.bytes.substr(1);
    }
}

// An environment variable set for one test and put back after it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (had_) setenv(name_, old_.c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

// A terminal unknown to the database is asked once, at the first graph; its
// answer picks the picture kind, no answer in time leaves braille, and a
// kind set in the settings asks nothing.
TEST(TerminalGraphics, AnUnknownTerminalIsAskedWhatItShows) {
    ScopedEnv term("TERM", "vt100"), tmux("TMUX", nullptr);
    struct Case {
        const char* setting;
        const char* reply;
        bool asks;
        const char* begins;  // of the picture written
    };
    for (Case c : {Case{"", "\x1b[?63;1;4;6c", true, "\x1bP"}, Case{"", "\x1b_Gi=31;OK\x1b\\\x1b[?62c", true, "\x1b_G"},
                   Case{"", "\x1b[?62;6c", true, "\xe2\xa0"}, Case{"", "", true, "\xe2\xa0"},
                   Case{"symbols", "\x1b[?63;4c", false, "\xe2\xa0"}}) {
        FakeSession session;
        session.reply = c.reply;
        Settings settings;
        settings.graphics = c.setting;
        auto graphics = MakeTerminalGraphics(session, settings, "/nonexistent-folder/X.PNG");
        Picture pic;
        DrawBox(pic, 60, 20, 639, 180);
        for (int shown = 0; shown < 2; ++shown) {
            graphics->Enter();
            graphics->Show(pic);
            graphics->Leave();
        }
        EXPECT_EQ(session.asked, c.asks ? std::string(kGraphicsQuery) : "") << c.reply;
        EXPECT_NE(session.written.find(c.begins), std::string::npos) << c.reply;
    }
}

// The PNG read back as one grey value per pixel.
std::vector<uint8_t> ReadPng(const std::string& path, unsigned& width, unsigned& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_GRAY;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    width = image.width, height = image.height;
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    return pixels;
}

TEST(Png, KeptPictureIs640By200WithItsPixelsAndReplacesTheOldFile) {
    const testing::TempFolder folder("tvk-png");
    const std::filesystem::path dir = folder.path();
    std::string path = (dir / "TVKCLOSE.PNG").string();

    Picture first;
    first.Set(5, 5);
    ASSERT_TRUE(WritePicturePng(first, path));
    Picture frame;
    DrawBox(frame, 60, 20, 639, 180);
    ASSERT_TRUE(WritePicturePng(frame, path));

    unsigned w = 0, h = 0;
    auto pixels = ReadPng(path, w, h);
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(w, 640u);
    EXPECT_EQ(h, 200u);
    auto at = [&](int x, int y) { return pixels[size_t(y) * w + x]; };
    for (auto [x, y] : {std::pair{60, 20}, {639, 20}, {60, 180}, {639, 180}, {300, 20}, {60, 100}})
        EXPECT_EQ(at(x, y), 255) << x << "," << y;
    for (auto [x, y] : {std::pair{5, 5}, {61, 21}, {300, 100}, {59, 20}, {0, 0}}) EXPECT_EQ(at(x, y), 0) << x << "," << y;
    // Only the finished file is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

TEST(Png, UnwritableFolderIsReportedNotFatal) {
    EXPECT_FALSE(WritePicturePng(Picture{}, "/nonexistent-folder/TVKCLOSE.PNG"));
}

// A link planted at the temporary name of old is not written through; a
// file-size limit makes the write fail cleanly; neither leaves a temporary.
TEST(Png, PlantedLinkAndFileSizeLimitLeaveNoTemporary) {
    testing::TempDir dir;
    const std::string path = dir / "TVKCLOSE.PNG";
    testing::WriteFile(dir / "victim", "keep");
    ::symlink((dir / "victim").c_str(), (path + ".tmp").c_str());
    Picture frame;
    DrawBox(frame, 60, 20, 639, 180);
    ASSERT_TRUE(WritePicturePng(frame, path));
    EXPECT_EQ(testing::ReadFile(dir / "victim"), "keep");
    const std::string kept = testing::ReadFile(path);
    {
        testing::FileSizeLimit limit(40);
        EXPECT_FALSE(WritePicturePng(Picture{}, path));
    }
    EXPECT_EQ(testing::ReadFile(path), kept);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"TVKCLOSE.PNG", "TVKCLOSE.PNG.tmp", "victim"}));
}

// A picture file that is the archive (an archive named TVKCLOSE.PNG, or a
// link between them) is skipped, with a message for the end of the program.
TEST(Png, PictureFileThatIsTheArchiveIsSkipped) {
    for (bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "linked" : "same name");
        testing::TempDir dir;
        const std::string png = dir / "TVKCLOSE.PNG";
        const std::string archive = linked ? dir / "ALTOP" : png;
        const std::string records(86 * 2, 'R');
        testing::WriteFile(archive, records);
        if (linked) ::link(archive.c_str(), png.c_str());
        FakeSession session;
        Settings settings;
        settings.graphics = "symbols";
        settings.archive_path = archive;
        std::vector<std::string> notices;
        auto graphics = MakeTerminalGraphics(session, settings, png, &notices);
        Picture frame;
        DrawBox(frame, 60, 20, 639, 180);
        graphics->Keep(frame);
        graphics->Keep(frame);
        EXPECT_EQ(testing::ReadFile(archive), records);
        ASSERT_EQ(notices.size(), 1u);  // told once
        EXPECT_NE(notices[0].find("TVKCLOSE.PNG"), std::string::npos);
    }
}

}  // namespace
}  // namespace tvk
