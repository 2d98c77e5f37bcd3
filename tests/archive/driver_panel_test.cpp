/*
 * Draws one fixed driver on a simulated screen and prints it on a simulated printer, then compares
 * the result with complete rows and lines of text. The screen tests call ShowDriverPanel in its
 * three forms and read the rows back from the TestPlatform. The print tests share a fixture that
 * prepares the printer codes, runs PrintDriverBlock and hands the received bytes to Lines for
 * splitting. The last test repeats a print with a failing printer and compares it with an
 * undisturbed one.
 */
#include "archive/driver_panel.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/memory/test_platform.h"
#include "tests/support/reference_drivers.h"

namespace tvk {
namespace {

// DE, FS, RE, MS and QES keep the values of the reference driver; the fields set here are the ones
// whose display these tests fix.
DriverRecord Woofer() {
    DriverRecord d = reference::Woofer200();
    d.code = 12;
    d.model = "WOOFER 200          ";
    // Some values carry more digits than are shown, so rounding is tested too: 93.684 appears as
    // 93.68, VAS 87.27 as 87.3, and BL 8.6832 as 8.68 or 8.683 depending on the form.
    d.QTS = 0.4f, d.QMS = 2, d.SPL = 93.684f;
    d.MA = 10, d.VAS = 87.27f, d.CMS = 0.85f, d.BL = 8.6832f, d.PA = 100, d.PO = 50, d.XC = 1.58f, d.V = 1.2f;
    return d;
}

// A screen row (UTF-8) with texts placed at their columns.
std::string Row(std::initializer_list<std::pair<int, std::string>> items) {
    // One byte stands for one column while the row is built in code page 437. Converting to UTF-8
    // must come last, because line-drawing characters then take several bytes.
    std::string row(80, ' ');
    // Columns count from 1, so column 2 starts at index 1. As many blanks are replaced as the text
    // is long, which keeps the row at 80 as long as the text fits.
    for (const auto& [column, text] : items) row.replace(size_t(column - 1), text.size(), text);
    return Cp437StringToUtf8(row);
}

// A left tee, 77 horizontal lines, a right tee and a final blank make up the 80 columns.
const std::string kSeparator = Cp437StringToUtf8("\xC3" + std::string(77, '\xC4') + "\xB4") + " ";
const std::string kHeader = Row({{3, " ALTOPARLANTE  : "}, {26, " CODICE  =  12"}, {46, " MODELLO  = WOOFER 200"}});

// Both ends are included: rows 4 to 14 give eleven strings.
std::vector<std::string> Rows(const TestPlatform& tp, int from, int to) {
    std::vector<std::string> rows;
    for (int r = from; r <= to; ++r) rows.push_back(tp.Row(r));
    return rows;
}

TEST(DriverPanelScreen, DesignForm) {
    TestPlatform tp;
    ShowDriverPanel(tp.console, Woofer(), PanelForm::Close);
    const std::vector<std::string> expected = {
        kHeader,
        Row({}),
        Row({{2, "DIAMETRO EQUIV.      (mm)  DE =200.00"}, {42, "FATTORE DI MERITO TOT.    QTS = 0.400"}}),
        Row({{2, "FREQ. DI RISONANZA   (Hz)  FS = 40.00"}, {42, "FATTORE DI MERITO MECC.   QMS = 2.000"}}),
        Row({{2, "RESIST. BOB. MOB.   (ohm)  RE =  6.00"}, {42, "FATTORE DI MERITO ELET.   QES = 0.500"}}),
        Row({{2, "MASSA EQUIP. MOBILE   (g)  MS = 25.00"}, {42, "LIV. CON 2.83 V/1m   (dB spl) = 93.68"}}),
        Row({{2, "MASSA AGGIUNTA        (g)  MA = 10.00"}, {42, "VOLUME EQUIV.       (dmc) VAS =  87.3"}}),
        Row({{2, "CEDEVOL. SOSP.     (mm/N) CMS = 0.850"}, {42, "FATTORE DI FORZA   (Wb/m)  BL =  8.68"}}),
        Row({{2, "PESO APPLICATO        (g)  PA =100.00"}, {42, "PESO APPLICATO        (g)  PO = 50.00"}}),
        Row({{2, "SPOSTAMENTO CONO     (mm)  XC =  1.58"}, {42, "TENSIONE APPLICATA    (V)   V =  1.20"}}),
        kSeparator,
    };
    EXPECT_EQ(Rows(tp, 4, 14), expected);
    // The captions of the header in reverse video, the rest in normal video.
    for (int column : {3, 16, 26, 33, 46, 54}) EXPECT_EQ(tp.AttrAt(4, column), kReverse) << column;
    // Columns 17 and 34 directly follow captions that end at 16 and 33 with their closing blank;
    // 58 and 77 are the two ends of the model field.
    for (int column : {17, 34, 58, 77}) EXPECT_EQ(tp.AttrAt(4, column), kNormal) << column;
    EXPECT_EQ(tp.AttrAt(6, 2), kNormal);
    // The current attribute must be back to normal after drawing, or later text would come out in
    // reverse video.
    EXPECT_EQ(tp.console.model().attr, kNormal);

    // The reflex designer's form: the same rows, one higher below the header.
    TestPlatform reflex;
    ShowDriverPanel(reflex.console, Woofer(), PanelForm::Reflex);
    std::vector<std::string> shifted = {kHeader};
    // Skipping two entries drops the header, already added, and the blank row below it. The
    // separator thus moves from row 14 to row 13, and row 14 stays blank.
    shifted.insert(shifted.end(), expected.begin() + 2, expected.end());
    shifted.push_back(Row({}));
    EXPECT_EQ(Rows(reflex, 4, 14), shifted);
}

TEST(DriverPanelScreen, ArchiveForm) {
    TestPlatform tp;
    ShowDriverPanel(tp.console, Woofer(), PanelForm::Archive);
    // This form swaps two precisions against the other forms, CMS having two decimals and BL
    // three, and it has no MA.
    const std::vector<std::string> expected = {
        kHeader,
        Row({}),
        Row({{2, "DIAMETRO EQUIV.      (mm)  DE =200.00"}, {42, "FATTORE DI MERITO TOT.    QTS = 0.400"}}),
        Row({{2, "FREQ. DI RISONANZA   (Hz)  FS = 40.00"}, {42, "FATTORE DI MERITO MECC.   QMS = 2.000"}}),
        Row({{2, "RESIST. BOB. MOB.   (ohm)  RE =  6.00"}, {42, "FATTORE DI MERITO ELET.   QES = 0.500"}}),
        Row({{2, "MASSA EQUIP. MOBILE   (g)  MS = 25.00"}, {42, "LIV. CON 2.83 V/1m   (dB spl) = 93.68"}}),
        Row({{2, "VOLUME EQUIV.       (dmc) VAS =  87.3"}}),
        kSeparator,
        Row({{2, "CEDEVOL. SOSP.     (mm/N) CMS =  0.85"}, {42, "PESO APPLICATO        (g)  PA =100.00"}}),
        Row({{42, "SPOSTAMENTO CONO     (mm)  XC =  1.58"}}),
        kSeparator,
        Row({{2, "FATTORE DI FORZA   (Wb/m)  BL = 8.683"}, {42, "PESO APPLICATO        (g)  PO = 50.00"}}),
        Row({{42, "TENSIONE APPLICATA    (V)   V =  1.20"}}),
        kSeparator,
    };
    EXPECT_EQ(Rows(tp, 4, 17), expected);
}

// A value too wide for its pattern takes more room without moving its
// label; a short model still covers columns 58 to 77; nothing is cleared.
TEST(DriverPanelScreen, WideValueShortModelAndNoClearing) {
    TestPlatform tp;
    tp.console.PrintAt(20, 5, "kept");
    DriverRecord d = Woofer();
    // The number needs more than the six places of its pattern, so a percent sign precedes it. The
    // comparison stops at column 38, where a fitting number would end, and therefore sees it only
    // up to the decimal point.
    d.DE = 1234.5f;
    d.VAS = 35.24f;
    d.model = "XY";
    ShowDriverPanel(tp.console, d, PanelForm::Close);
    EXPECT_EQ(tp.Row(6).substr(0, 38), " DIAMETRO EQUIV.      (mm)  DE =%1234.");
    EXPECT_EQ(tp.Row(10).substr(41, 37), "VOLUME EQUIV.       (dmc) VAS =  35.2");
    // Counted from column 55, the text ends at 59, 18 blanks reach column 77 and three more reach
    // the screen edge.
    EXPECT_EQ(tp.Row(4).substr(54, 26), " = XY" + std::string(18, ' ') + "   ");
    EXPECT_EQ(tp.Row(20), Row({{5, "kept"}}));
}

// The printer output split into its lines.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Two line ends in a row yield an empty string, so blank lines in the block are compared as
    // well.
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    // Bytes left after the last line end would not be in the result, so they are reported here.
    EXPECT_EQ(start, bytes.size()) << "the block must end at the start of a line";
    return lines;
}

struct DriverPanelPrint : ::testing::Test {
    DriverPanelPrint() { codes.Prepare(); }
    std::string Print(PrintForm form) {
        PrintDriverBlock(out, codes, Woofer(), form);
        return tp.printer.All();
    }
    // The order of these members matters: the trap is built on the platform, and the output on
    // both.
    TestPlatform tp;
    ErrorTrap trap{tp.platform, TrapProgram::Close};
    PrintOut out{tp.platform, trap};
    PrinterCodes codes;
};

// ESC G and ESC H turn double-strike on and off; the title of the data block also uses ESC W 1 and
// ESC W 0 for double width.
const std::string kStrikeOn = "\x1bG", kStrikeOff = "\x1bH";
// The model keeps its trailing blanks here, since printed lines, unlike screen rows, are not
// filled up to a fixed width.
const std::string kCodeLine = kStrikeOn + " CODICE " + kStrikeOff + " 12" + std::string(8, ' ') + kStrikeOn +
                              " MODELLO " + kStrikeOff + "WOOFER 200          ";

TEST_F(DriverPanelPrint, DataBlock) {
    const std::string dashes(80, '-');
    // The left column is 37 characters wide and two blanks follow, so a line with only a
    // right-hand entry starts with 39 blanks. RE comes before FS here, the reverse of the screen.
    const std::vector<std::string> expected = {
        "", "", "", "",
        "\x1bW1" + kStrikeOn + std::string(10, ' ') + "DATI ALTOPARLANTE\x1bW0" + kStrikeOff,
        "", "", "",
        kCodeLine,
        "",
        "DIAMETRO EQUIV.      (mm)  DE =200.00",
        "RESIST. BOB. MOB.   (ohm)  RE =  6.00",
        "FREQ. DI RISONANZA   (Hz)  FS = 40.00",
        "MASSA EQUIP. MOBILE   (g)  MS = 25.00",
        "VOLUME EQUIV.       (dmc) VAS =  87.3",
        dashes,
        "CEDEVOL. SOSP.     (mm/N) CMS = 0.850  PESO APPLICATO        (g)  PA =100.00",
        std::string(39, ' ') + "SPOSTAMENTO CONO     (mm)  XC =  1.58",
        dashes,
        "FATTORE DI MERITO TOT.    QTS = 0.400",
        "FATTORE DI MERITO MECC.   QMS = 2.000",
        "FATTORE DI MERITO ELET.   QES = 0.500",
        "MASSA AGGIUNTA        (g)  MA = 10.00",
        dashes,
        "FATTORE DI FORZA   (Wb/m)  BL =  8.68  PESO APPLICATO        (g)  PO = 50.00",
        std::string(39, ' ') + "TENSIONE APPLICATA    (V)   V =  1.20",
        dashes,
        "LIV. CON 2.83 V/1M   (dB spl) = 93.68",
        "",
        std::string(80, '='),
    };
    EXPECT_EQ(Lines(Print(PrintForm::DataBlock)), expected);
}

TEST_F(DriverPanelPrint, ListEntry) {
    // With 37 characters on the left and two blanks, 40 dashes end at column 79, the width of the
    // closing line of equals signs.
    const std::string dashes(40, '-');
    const std::vector<std::string> expected = {
        "",
        kCodeLine,
        "",
        "DIAMETRO EQUIV.      (mm)  DE =200.00  " + dashes,
        "RESIST. BOB. MOB.   (ohm)  RE =  6.00  CEDEVOL. SOSP.     (mm/N) CMS = 0.850",
        "FREQ. DI RISONANZA   (Hz)  FS = 40.00  PESO APPLICATO        (g)  PA =100.00",
        "MASSA EQUIP. MOBILE   (g)  MS = 25.00  SPOSTAMENTO CONO     (mm)  XC =  1.58",
        "VOLUME EQUIV.       (dmc) VAS =  87.3  " + dashes,
        "FATTORE DI MERITO TOT.    QTS = 0.400  FATTORE DI FORZA   (Wb/m)  BL =  8.68",
        "FATTORE DI MERITO MECC.   QMS = 2.000  PESO APPLICATO        (g)  PO = 50.00",
        "FATTORE DI MERITO ELET.   QES = 0.500  TENSIONE APPLICATA    (V)   V =  1.20",
        "LIV. CON 2.83 V/1M   (dB spl) = 93.68  " + dashes,
        "",
        std::string(79, '='),
    };
    EXPECT_EQ(Lines(Print(PrintForm::ListEntry)), expected);
}

// A printer that fails in the middle of the block: the trap shows its
// message, Enter goes on, and the block arrives whole, nothing doubled.
TEST_F(DriverPanelPrint, ResumedAfterAPrinterFailure) {
    // The undisturbed output serves as the reference, so this test depends on no layout of its
    // own.
    const std::string clean = Print(PrintForm::DataBlock);
    TestPlatform failing("{Enter}{Enter}");
    ErrorTrap failing_trap{failing.platform, TrapProgram::Close};
    PrintOut failing_out{failing.platform, failing_trap};
    std::vector<std::string> messages;
    // Row 25 is copied at the moment the program waits for a key, while the message is still
    // displayed.
    failing.keyboard.on_wait = [&](size_t) { messages.push_back(failing.Row(25)); };
    failing.printer.FailAfter(20, kOutOfPaper, 2);
    PrintDriverBlock(failing_out, codes, Woofer(), PrintForm::DataBlock);
    EXPECT_EQ(failing.printer.All(), clean);
    // This has to stop the test on a mismatch, because the next check indexes the first message.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("controllare stampante !!"), std::string::npos) << messages[0];
    EXPECT_EQ(failing.Beeps(), 2);
}

}  // namespace
}  // namespace tvk
