// The picture as the terminal shows it (braille) and as it is kept (PNG).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/terminal/braille_render.h"
#include "platform/terminal/device_factory.h"
#include "platform/terminal/png_writer.h"
#include "platform/terminal/terminal_session.h"
#include "plot/picture_drawing.h"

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

// A terminal window that records what the graphics screen writes to it.
class FakeSession : public TerminalSession {
public:
    int Lines() const override { return lines; }
    int Columns() const override { return columns; }
    void CellPixels(int& w, int& h) const override { w = 10, h = 20; }
    void WriteRaw(std::string_view bytes) override { written += bytes; }
    void SetPictureMode(std::function<void()> r) override { redraw = std::move(r); }

    int lines = 25, columns = 80;
    std::string written;
    std::function<void()> redraw;
};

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

    // Twice the window: each character in the first of its four cells.
    auto big = Lines(RenderBraille(pic, 160, 50));
    EXPECT_EQ(big[4].substr(4, 6), "1 1 0 ");
    EXPECT_EQ(big[5].substr(4, 6), "      ");
    // Too small a window: braille only.
    EXPECT_EQ(RenderBraille(pic, 79, 25).find("110"), std::string::npos);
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
    auto dir = std::filesystem::temp_directory_path() / ("tvk_png_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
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
    std::filesystem::remove_all(dir);
}

TEST(Png, UnwritableFolderIsReportedNotFatal) {
    EXPECT_FALSE(WritePicturePng(Picture{}, "/nonexistent-folder/TVKCLOSE.PNG"));
}

}  // namespace
}  // namespace tvk
