// The closed-box designer in a real terminal: a driver read from a real
// archive file, a box designed by volume, the graph shown in braille and
// kept as a PNG file, and the way back to the main menu.
#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <string>
#include <vector>
#include <png.h>

#include "tests/e2e/archive_bytes.h"
#include "tests/e2e/tmux_driver.h"

namespace tvk::e2e {
namespace {

// ALTOP with 12 records; record 12 holds DE 200, FS 40, MS 25, RE 6,
// QES 0.5, QMS 4 (by their offsets DE 22, FS 30, RE 38, QMS 42, MS 46,
// QES 50).
void WriteArchive(const std::string& path) {
    WriteOneDriverArchive(path, 12, "WOOFER 200          ",
                          {{22, 200}, {30, 40}, {38, 6}, {42, 4}, {46, 25}, {50, 0.5f}});
}

TEST(TvkcloseInTerminal, DesignGraphPictureFileAndBackToTheMenu) {
    const tvk::testing::TempFolder folder("tvk-close");
    const std::string dir = folder.path();
    WriteArchive(dir + "/ALTOP");
    TmuxSession t(BinDir() + "/TVKCLOSE", dir,
                  {"TARVEK_ARCHIVE=" + dir + "/ALTOP", "TARVEK_PRINTER=" + dir + "/PRN", "TARVEK_GRAPHICS=symbols"});
    ASSERT_TRUE(t.WaitFor(" scelta altop. ")) << t.Screen();
    EXPECT_NE(t.Row(2).find(" CASSA CHIUSA "), std::string::npos);

    t.Text("12");
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor("confermi (s/n) :")) << t.Screen();
    EXPECT_NE(t.Row(4).find("WOOFER 200"), std::string::npos);
    t.Text("s");
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor("campo precedente")) << t.Screen();
    for (const char* value : {"100", "30", "v", "40", ".5"}) {
        t.Text(value);
        t.Keys("Enter");
    }
    ASSERT_TRUE(t.WaitFor(" DATI CASSA ")) << t.Screen();
    ASSERT_TRUE(t.WaitFor(" variazioni ")) << t.Screen();
    EXPECT_NE(t.Row(6).find("VOLUME             (dmc)   VB =  40.0"), std::string::npos) << t.Screen();
    EXPECT_NE(t.Row(7).find("FREQ. DI RISONANZA  (Hz)   FC = 71.35"), std::string::npos) << t.Screen();
    EXPECT_NE(t.Row(7).find("FREQ. RIS. CON ASS. (Hz)  FCF = 60.78"), std::string::npos) << t.Screen();
    EXPECT_NE(t.Row(13).find("LIV. CON 2.83 V/1M   (dB spl) = 92.99"), std::string::npos) << t.Screen();

    // Option 2: the graph fills the window in braille; the frame's top line
    // (pixel row 20) falls in screen row 3 and spans columns 8 to 80.
    t.Text("2");
    t.Keys("Enter");
    bool shown = false;
    for (int waited = 0; waited < 5000 && !shown; waited += 50) {
        shown = BrailleCount(t.Row(3)) >= 70;
        if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(shown) << t.Screen();
    EXPECT_EQ(t.Screen().find("DATI CASSA"), std::string::npos);

    // The captured picture beside the archive: a PNG of 640 x 200 pixels.
    const std::string bytes = ReadFile(dir + "/TVKCLOSE.PNG");
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    EXPECT_EQ(bytes.substr(12, 4), "IHDR");
    auto be32 = [&](size_t at) {
        return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
               uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
    };
    EXPECT_EQ(be32(16), 640u);
    EXPECT_EQ(be32(20), 200u);
    // Its pixels: the frame's corners and edges are set, the inside of the
    // frame away from grid and curves is dark.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, (dir + "/TVKCLOSE.PNG").c_str()));
    image.format = PNG_FORMAT_GRAY;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    auto lit = [&](int x, int y) { return pixels[size_t(y) * 640 + size_t(x)] > 128; };
    for (auto [x, y] : {std::pair{60, 20}, std::pair{639, 20}, std::pair{60, 180}, std::pair{639, 180},
                        std::pair{300, 20}, std::pair{60, 100}, std::pair{639, 150}})
        EXPECT_TRUE(lit(x, y)) << x << "," << y;
    EXPECT_FALSE(lit(62, 22));
    EXPECT_FALSE(lit(600, 25));

    // A key leaves the graph; the results are back, exactly as before.
    t.Text("x");
    ASSERT_TRUE(t.WaitFor(" DATI CASSA ")) << t.Screen();
    ASSERT_TRUE(t.WaitFor(" variazioni ")) << t.Screen();
    EXPECT_NE(t.Row(7).find("FC = 71.35"), std::string::npos) << t.Screen();
    EXPECT_EQ(BrailleCount(t.Screen()), 0);

    // Option 6, then Esc: the main menu takes over.
    t.Text("6");
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor(" scelta altop. ")) << t.Screen();
    t.Keys("Escape");
    ASSERT_TRUE(t.WaitFor("scelta lavoro :")) << t.Screen();
    EXPECT_NE(t.Screen().find("PROGETTO CASSA CHIUSA"), std::string::npos);
    t.Text("0");
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor("EXIT=0")) << t.Screen();
}

// In a window larger than 80x25 the braille graph keeps its labels whole
// and in order, and no cursor blinks over it.
// A closed box only raises the driver's resonance (FS 40 Hz): FC 30 would
// need a volume below 0, and the field beeps and asks again; FC 50 is then
// taken and designed.
TEST(TvkcloseInTerminal, ResonanceBelowTheDriversBeepsAndIsAskedAgain) {
    const tvk::testing::TempFolder folder("tvk-close-fc");
    const std::string dir = folder.path();
    WriteArchive(dir + "/ALTOP");
    TmuxSession t(BinDir() + "/TVKCLOSE", dir,
                  {"TARVEK_ARCHIVE=" + dir + "/ALTOP", "TARVEK_PRINTER=" + dir + "/PRN", "TARVEK_GRAPHICS=symbols"});
    ASSERT_TRUE(t.WaitFor(" scelta altop. ")) << t.Screen();
    t.Text("12");
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor("confermi (s/n) :")) << t.Screen();
    t.Text("s");
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor("campo precedente")) << t.Screen();
    for (const char* value : {"100", "30", "f", "30"}) {
        t.Text(value);
        t.Keys("Enter");
    }
    bool rang = false;
    for (int waited = 0; waited < 5000 && !rang; waited += 50) {
        rang = t.Bell();
        if (!rang) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(rang) << t.Screen();
    // The FC field again, from its value before: 0.
    EXPECT_NE(t.Row(17).find("FC = 0_____"), std::string::npos) << t.Screen();
    for (const char* value : {"50", ".5"}) {
        t.Text(value);
        t.Keys("Enter");
    }
    ASSERT_TRUE(t.WaitFor(" variazioni ")) << t.Screen();
    EXPECT_NE(t.Row(7).find("FREQ. DI RISONANZA  (Hz)   FC = 50.00"), std::string::npos) << t.Screen();
}

TEST(TvkcloseInTerminal, GraphLabelsStayWholeInLargerWindows) {
    const tvk::testing::TempFolder folder("tvk-close");
    const std::string dir = folder.path();
    WriteArchive(dir + "/ALTOP");
    for (auto [columns, rows] : {std::pair{100, 30}, std::pair{160, 50}}) {
        TmuxSession t(BinDir() + "/TVKCLOSE", dir,
                      {"TARVEK_ARCHIVE=" + dir + "/ALTOP", "TARVEK_PRINTER=" + dir + "/PRN", "TARVEK_GRAPHICS=symbols"},
                      columns, rows);
        ASSERT_TRUE(t.WaitFor(" scelta altop. ")) << t.Screen();
        for (const char* keys : {"12", "s", "100", "30", "v", "40", ".5"}) {
            t.Text(keys);
            t.Keys("Enter");
            if (std::string(keys) == "12") {
                ASSERT_TRUE(t.WaitFor("confermi (s/n) :")) << t.Screen();
            } else if (std::string(keys) == "s") {
                ASSERT_TRUE(t.WaitFor("campo precedente")) << t.Screen();
            }
        }
        ASSERT_TRUE(t.WaitFor(" variazioni ")) << t.Screen();
        t.Text("2");
        t.Keys("Enter");
        ASSERT_TRUE(t.WaitFor("RISPOSTA IN FREQUENZA SENZA/CON ASSORBENTE ACUSTICO")) << t.Screen();
        const std::string screen = t.Screen();
        // The frequency labels on one row, in order, each whole.
        const size_t hz = screen.find(" Hz");
        ASSERT_NE(hz, std::string::npos) << screen;
        const size_t line = screen.rfind('\n', hz) + 1;
        std::string labels;
        for (char c : screen.substr(line, hz + 3 - line))
            if (c != ' ' || (!labels.empty() && labels.back() != ' ')) labels += c;
        EXPECT_EQ(labels, "20 50 100 200 500 1k 2k 5k 10k 20k Hz") << columns << "x" << rows << "\n" << screen;
        for (const char* level : {"110", "dB", "95", "60"})
            EXPECT_TRUE(std::regex_search(screen, std::regex(std::string("(^|\\s)") + level + "(\\s|$)")))
                << level << " at " << columns << "x" << rows;
        EXPECT_EQ(t.Tmux({"display", "-p", "#{cursor_flag}"}).substr(0, 1), "0") << columns << "x" << rows;
    }
}

}  // namespace
}  // namespace tvk::e2e
