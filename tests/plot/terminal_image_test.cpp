// The graph as a sixel or kitty image: what the terminal is sent, read back
// to its pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/devices/device_factory.h"
#include "platform/pictures/sixel_image.h"
#include "plot/picture_drawing.h"
#include "tests/plot/terminal_fake_session.h"

#include <png.h>

namespace tvk {
namespace {

std::string Unbase64(std::string_view text) {
    static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    uint32_t v = 0;
    int bits = 0;
    for (char c : text) {
        const size_t d = digits.find(c);
        if (d == std::string::npos) continue;
        v = v << 6 | uint32_t(d), bits += 6;
        if (bits >= 8) out += char((v >> (bits -= 8)) & 0xFF);
    }
    return out;
}

// The kitty commands in `sent`: the keys of the first, the data of all.
struct KittyImage {
    std::string keys, data;
    int commands = 0;
};
KittyImage ReadKitty(const std::string& sent) {
    KittyImage image;
    for (size_t at = sent.find("\x1b_G"); at != std::string::npos; at = sent.find("\x1b_G", at + 1)) {
        const size_t semi = sent.find(';', at), end = sent.find("\x1b\\", at);
        if (semi == std::string::npos || end == std::string::npos || semi > end) continue;
        if (image.commands++ == 0) image.keys = sent.substr(at + 3, semi - at - 3);
        image.data += sent.substr(semi + 1, end - semi - 1);
    }
    return image;
}

Picture Graph() {
    Picture pic;
    DrawBox(pic, 60, 20, 639, 180);
    DrawLine(pic, 60, 30, 639, 170);
    DrawText(pic, 1, 14, "RISPOSTA");
    return pic;
}

std::string Shown(FakeSession& session, const char* kind, const Picture& pic) {
    Settings settings;
    settings.graphics = kind;
    auto graphics = MakeTerminalGraphics(session, settings, "/nonexistent-folder/X.PNG");
    graphics->Enter();
    session.written.clear();
    graphics->Show(pic);
    std::string shown = session.written;
    graphics->Leave();
    return shown;
}

// The PNG that kitty was sent, read back to its pixels: true where lit.
std::vector<bool> PngPixels(const std::string& png, unsigned& width, unsigned& height) {
    png_image read{};
    read.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&read, png.data(), png.size())) return {};
    read.format = PNG_FORMAT_GRAY;
    std::vector<uint8_t> grey(PNG_IMAGE_SIZE(read));
    if (!png_image_finish_read(&read, nullptr, grey.data(), 0, nullptr)) return {};
    width = read.width, height = read.height;
    std::vector<bool> lit;
    for (uint8_t g : grey) lit.push_back(g == 255);
    return lit;
}

// Kitty gets the picture's own 640x200 pixels as a PNG, to be scaled over
// the graph's cells: the same few bytes whatever the window.  A picture
// whose PNG is longer than a command holds goes in several, each at most
// 4096 bytes of data.
TEST(TerminalImage, KittyGetsThePicturesOwnPixelsForTheGraphsCells) {
    Picture noise;
    uint32_t seed = 12345;
    for (int y = 0; y < kPicHeight; ++y)
        for (int x = 0; x < kPicWidth; ++x)
            if ((seed = seed * 1103515245u + 12345u) >> 31) noise.Set(x, y);
    struct Case {
        const char* name;
        Picture pic;
        int cols, rows;
    };
    for (const Case& c : {Case{"graph", Graph(), 80, 25}, Case{"graph", Graph(), 240, 75}, Case{"noise", noise, 80, 25}}) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.cols) + "x" + std::to_string(c.rows));
        FakeSession session;
        session.columns = c.cols, session.lines = c.rows;
        const std::string sent = Shown(session, "kitty", c.pic);
        const KittyImage image = ReadKitty(sent);
        const bool one = image.data.size() <= 4096;
        if (std::string(c.name) == "graph") {
            EXPECT_LE(sent.size(), 4096u);
        }
        EXPECT_EQ(image.commands, int(image.data.size() + 4095) / 4096);
        EXPECT_EQ(image.keys, "a=T,f=100,c=" + std::to_string(c.cols) + ",r=" + std::to_string(c.rows - 1) +
                                  (one ? ",m=0" : ",m=1"));
        unsigned width = 0, height = 0;
        const std::vector<bool> lit = PngPixels(Unbase64(image.data), width, height);
        ASSERT_EQ(width, unsigned(kPicWidth));
        ASSERT_EQ(height, unsigned(kPicHeight));
        int wrong = 0;
        for (int y = 0; y < kPicHeight; ++y)
            for (int x = 0; x < kPicWidth; ++x) wrong += lit[size_t(y) * kPicWidth + x] != c.pic.Get(x, y);
        EXPECT_EQ(wrong, 0);
    }
}

// A sixel text as a scaler writes it (both colours painted, runs cut at
// 255) is read to its pixels and written again with the lit pixels alone:
// runs of four or more columns counted, a band's blank end left out, the
// blank bands at the bottom too.
TEST(TerminalImage, SixelIsWrittenAgainWithRunLengthsOfTheSamePixels) {
    const std::string scaled =
        "\x1bP0;1;0q\"1;1;300;18#0;2;100;100;100#1;2;0;0;0"
        "#0!255~!45?$#1!255?!45~-"     // band 0: rows 0-5 lit in columns 0-254
        "#0??@@@@A$#1~~}}}}|!293~-"    // band 1: scattered bits
        "#0!300?$#1!300~-\x1b\\";      // band 2: blank
    const std::optional<Bitmap> pixels = ReadSixel(scaled);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 300);
    EXPECT_EQ(pixels->height, 18);
    EXPECT_TRUE(pixels->At(0, 0) && pixels->At(254, 5));
    EXPECT_FALSE(pixels->At(255, 0));
    EXPECT_TRUE(pixels->At(2, 6) && pixels->At(5, 6) && pixels->At(6, 7));
    EXPECT_FALSE(pixels->At(1, 6) || pixels->At(7, 6) || pixels->At(0, 12));

    const std::string written = WriteSixel(*pixels);
    EXPECT_EQ(written, "\x1bP0;1;0q\"1;1;300;18#0;2;100;100;100#0!255~-??" "!4@A\x1b\\");
    const std::optional<Bitmap> again = ReadSixel(written);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->columns, pixels->columns);

    for (const char* broken : {"", "\x1bPq#0~\x1b\\", "\x1bPq\"1;1;2;6#0~~~\x1b\\", "\x1bPq\"1;1;2;6#0!2\x1b\\"})
        EXPECT_FALSE(ReadSixel(broken)) << broken + (broken[0] ? 1 : 0);
}

// The sixel image covers the graph's cells at the terminal's cell size.
TEST(TerminalImage, SixelCoversTheGraphsCells) {
    FakeSession session;
    const std::optional<Bitmap> pixels = ReadSixel(Shown(session, "sixel", Graph()));
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 800);
    EXPECT_EQ(pixels->height, 480);
    // The box's left side, 60 of 640 pixels across: lit down its height.
    for (int y = 60; y < 420; y += 10) {
        bool lit = false;
        for (int x = 72; x < 80; ++x) lit = lit || pixels->At(x, y);
        EXPECT_TRUE(lit) << y;
    }
}

// What a terminal says of its cells and its size is a hint: cells of
// 30000x30000 pixels, or a window of 5000x3000 cells, give a picture of at
// most 4096 pixels each way (and braille of at most 1024 cells), never
// gigabytes.
TEST(TerminalImage, AHugeSizeAnsweredByTheTerminalIsBounded) {
    struct Case {
        int cols, rows, cell_width, cell_height;
    };
    for (Case c : {Case{80, 25, 30000, 30000}, Case{5000, 3000, 10, 20}, Case{80, 25, 30000, 1}}) {
        SCOPED_TRACE(std::to_string(c.cols) + "x" + std::to_string(c.rows) + " cells of " +
                     std::to_string(c.cell_width) + "x" + std::to_string(c.cell_height));
        FakeSession session;
        session.columns = c.cols, session.lines = c.rows;
        session.cell_width = c.cell_width, session.cell_height = c.cell_height;
        const std::optional<Bitmap> pixels = ReadSixel(Shown(session, "sixel", Graph()));
        ASSERT_TRUE(pixels);
        EXPECT_LE(pixels->width, 4096);
        EXPECT_LE(pixels->height, 4096);
        EXPECT_GE(pixels->width, std::min(c.cols, 4096));
        EXPECT_LE(Shown(session, "kitty", Graph()).size(), 4096u);
        EXPECT_LE(Shown(session, "symbols", Graph()).size(), size_t(1024 * 1024 * 3 + 1024 * 2 + 64));
    }
}

}  // namespace
}  // namespace tvk
