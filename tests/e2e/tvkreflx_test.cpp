// The reflex designer in a real terminal: a driver read from a real archive
// file, the B4 alignment, a variant with a port too short to build, the
// graph of the four curves in braille and as a PNG file, the box data on
// the screen and on a file printer, and the way back to the main menu.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/e2e/archive_bytes.h"
#include "tests/e2e/tmux_driver.h"

namespace tvk::e2e {
namespace {

// ALTOP with 12 records; record 12 holds DE 200, CMS 1.4072, FS 30, RE 6,
// QMS 3, MS 20, QES 0.4, VAS 100.
void WriteArchive(const std::string& path) {
    WriteOneDriverArchive(path, 12, "WOOFER 200 PROVA    ",
                          {{22, 200}, {26, 1.4072f}, {30, 30}, {38, 6}, {42, 3}, {46, 20}, {50, 0.4f}, {62, 100}});
}

struct ReflexTerminal {
    TmuxSession& t;
    // Types a value and Enter.
    void Answer(const std::string& text) {
        if (!text.empty()) t.Text(text);
        t.Keys("Enter");
    }
    bool RowHas(int row, const std::string& text) { return t.Row(row).find(text) != std::string::npos; }
};

TEST(TvkreflxInTerminal, DesignVariantGraphPrintoutAndBackToTheMenu) {
    const tvk::testing::TempFolder folder("tvk-reflx");
    const std::string dir = folder.path();
    WriteArchive(dir + "/ALTOP");
    TmuxSession t(BinDir() + "/TVKREFLX", dir,
                  {"TARVEK_ARCHIVE=" + dir + "/ALTOP", "TARVEK_PRINTER=" + dir + "/PRN", "TARVEK_GRAPHICS=symbols"});
    ReflexTerminal r{t};
    ASSERT_TRUE(t.WaitFor(" dati preliminari ")) << t.Screen();
    EXPECT_TRUE(r.RowHas(2, " CASSA REFLEX "));

    // The driver, confirmed, and the project inputs.
    r.Answer("12");
    ASSERT_TRUE(t.WaitFor("confermi (s/n) :")) << t.Screen();
    EXPECT_TRUE(r.RowHas(4, "WOOFER 200 PROVA"));
    r.Answer("s");
    ASSERT_TRUE(t.WaitFor("campo precedente")) << t.Screen();
    for (const char* value : {"100", "20", "0"}) r.Answer(value);
    ASSERT_TRUE(t.WaitFor(" menu principale ")) << t.Screen();

    // B4: the result panel under the menu.
    r.Answer("2");
    ASSERT_TRUE(t.WaitFor("per proseguire premi <RETURN>")) << t.Screen();
    EXPECT_TRUE(r.RowHas(14, "RISPOSTA IN FREQUENZA  TIPO : B4")) << t.Screen();
    EXPECT_TRUE(r.RowHas(17, "VOLUME             (dmc)  VB =   75.9")) << t.Screen();
    EXPECT_TRUE(r.RowHas(18, "FREQ. DI ACCORDO    (Hz)  FB =  35.26")) << t.Screen();
    EXPECT_TRUE(r.RowHas(19, "DIA./LUNG. TUBO  (mm)  DT/LT =  82.00 /  99")) << t.Screen();
    EXPECT_TRUE(r.RowHas(22, "FREQUENZA A -3 dB         F3 =  35.26")) << t.Screen();
    r.Answer("");
    ASSERT_TRUE(t.WaitFor(" varianti reflex ")) << t.Screen();

    // A variant: FB 50 Hz and a port of 80 mm, too short to build.
    r.Answer("1");
    ASSERT_TRUE(t.WaitFor(" variazione QL,FB,VB,DT ")) << t.Screen();
    for (const char* value : {"", "", "50", "80"}) r.Answer(value);
    ASSERT_TRUE(t.WaitFor(" varianti reflex ")) << t.Screen();
    r.Answer("1");
    ASSERT_TRUE(t.WaitFor("ATTENZIONE: <DT BASSO E/O FB,VB ALTI >")) << t.Screen();
    EXPECT_TRUE(r.RowHas(19, "DT/LT =  80.00 /  IRR. ")) << t.Screen();
    EXPECT_FALSE(r.RowHas(14, "TIPO"));
    for (int i = 0; i < 4; ++i) r.Answer("");
    ASSERT_TRUE(t.WaitFor(" varianti reflex ")) << t.Screen();

    // Graph type 4 fills the window in braille and is kept as a PNG.
    r.Answer("4");
    ASSERT_TRUE(t.WaitFor(" grafici-stampa ")) << t.Screen();
    r.Answer("4");
    bool shown = false;
    for (int waited = 0; waited < 5000 && !shown; waited += 50) {
        shown = BrailleCount(t.Row(3)) >= 70;
        if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(shown) << t.Screen();
    const std::string png = ReadFile(dir + "/TVKREFLX.PNG");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    t.Text("x");
    ASSERT_TRUE(t.WaitFor(" varianti reflex ")) << t.Screen();
    EXPECT_EQ(BrailleCount(t.Screen()), 0);

    // The box data on the screen: a variant, with the excursion of the graph.
    r.Answer("4");
    ASSERT_TRUE(t.WaitFor(" grafici-stampa ")) << t.Screen();
    r.Answer("5");
    ASSERT_TRUE(t.WaitFor(" stampa dati ")) << t.Screen();
    ASSERT_TRUE(t.WaitFor(" DATI CASSA REFLEX ")) << t.Screen();
    EXPECT_TRUE(r.RowHas(16, "FREQ. DI ACCORDO    (Hz)   FB = 50.00")) << t.Screen();
    EXPECT_TRUE(r.RowHas(19, "LIM.INF.PROGR.MUS.  (Hz)  FLM = 20.00")) << t.Screen();
    EXPECT_TRUE(r.RowHas(21, "LUNG.TUBO DI ACC.   (mm)   LT = 12.00")) << t.Screen();
    EXPECT_FALSE(r.RowHas(17, "F3 ="));
    t.Text("x");
    ASSERT_TRUE(t.WaitFor(" varianti reflex ")) << t.Screen();

    // And on the printer: one page in the file.
    r.Answer("4");
    ASSERT_TRUE(t.WaitFor(" grafici-stampa ")) << t.Screen();
    r.Answer("6");
    ASSERT_TRUE(t.WaitFor("allinea il modulo e premi <RETURN>")) << t.Screen();
    r.Answer("");
    ASSERT_TRUE(t.WaitFor(" DATI CASSA REFLEX ")) << t.Screen();
    std::string printed;
    for (int waited = 0; waited < 5000; waited += 50) {
        printed = ReadFile(dir + "/PRN");
        if (!printed.empty() && printed.back() == '\f') break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed.substr(0, 2), "\x1b@");
    EXPECT_EQ(printed.back(), '\f');
    EXPECT_NE(printed.find("DATI ALTOPARLANTE"), std::string::npos);
    EXPECT_NE(printed.find("DATI CASSA REFLEX\x1bW0"), std::string::npos);
    EXPECT_NE(printed.find("LUNG.TUBO DI ACCORDO          (mm)   LT =  12.00\r\n"), std::string::npos);
    EXPECT_NE(printed.find("FREQUENZA DI ACCORDO          (Hz)   FB =  50.00\r\n\r\n"), std::string::npos);
    t.Text("x");
    ASSERT_TRUE(t.WaitFor(" varianti reflex ")) << t.Screen();

    // Back to the alignment menu, the driver choice, and Esc to TVKMENU.
    r.Answer("6");
    ASSERT_TRUE(t.WaitFor(" menu principale ")) << t.Screen();
    r.Answer("5");
    ASSERT_TRUE(t.WaitFor(" dati preliminari ")) << t.Screen();
    t.Keys("Escape");
    ASSERT_TRUE(t.WaitFor("scelta lavoro :")) << t.Screen();
    EXPECT_NE(t.Screen().find("PROGETTO CASSA REFLEX"), std::string::npos);
    r.Answer("0");
    ASSERT_TRUE(t.WaitFor("EXIT=0")) << t.Screen();
}

}  // namespace
}  // namespace tvk::e2e
