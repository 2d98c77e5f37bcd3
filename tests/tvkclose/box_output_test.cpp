// The closed-box results as the screen panel and the printed block show them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/memory/test_platform.h"
#include "programs/tvkclose/box_output.h"

namespace tvk {
namespace {

// The results of the worked example (sizing by resonance, 80 Hz, RA 0.5).
ClosedBox WorkedExampleResults() {
    // Typed in rather than computed, so a change in the sizing code cannot disturb these layout
    // tests. The decimals beyond the shown ones exercise rounding: 57.107 must appear as 57.11 and
    // 7.506 as 7.51.
    ClosedBox b;
    b.PMAX = 50;
    b.FLM = 25;
    b.SizingChoice = Sizing::ByFrequency;
    b.FC = 80;
    b.FCF = 80;
    // Both boxes resonate at 80 Hz, so only the volume differs: with FS 30 and VAS 50, ALFA is
    // (80/30)^2 - 1 = 6.1111 and VB is 50 / 6.1111 = 8.1818.
    b.VB = 8.1818f;
    b.VBF = 4.9091f;
    b.RA = 0.5f;
    b.FXM = 57.107f;
    b.XMAX = 7.506f;
    b.FXMF = 38.43f;
    b.XMF = 6.64f;
    b.QTC = 1.0097f;
    b.QTCF = 0.8062f;
    b.QMC = 8;
    b.QMCF = 2.6667f;
    // Equal in both boxes because FC and FCF are equal; QTC and QTCF differ only through QMC and
    // QMCF.
    b.QEC = 1.1556f;
    b.QECF = 1.1556f;
    b.SPLA = 93.284f;
    return b;
}

DriverRecord Woofer() {
    DriverRecord d;
    d.code = 7;
    // Padded to 20 characters, the width the model takes in row 4; a shorter text here would no
    // longer match the expected row.
    d.model = "WOOFER 200          ";
    return d;
}

TEST(BoxResultPanel, RowsFourToFourteen) {
    TestPlatform t;
    ShowBoxResults(t.console, Woofer(), WorkedExampleResults());
    // Columns 2 to 78 of each row.
    const std::vector<std::string> rows = {
        " DATI CASSA " + std::string(15, ' ') + " ALTOP. " + " = " + "WOOFER 200          " + "   " + " CODICE " +
            " =" + " 7 " + "   ",
        "POT. INST.    (W/8 ohms) PMAX = 50.00   LIM.INF.PROGR.MUS.  (Hz)  FLM = 25.00",
        "VOLUME             (dmc)   VB =   8.2   VOL. CON ASS. AC.  (dmc)  VBF =   4.9",
        "FREQ. DI RISONANZA  (Hz)   FC = 80.00   FREQ. RIS. CON ASS. (Hz)  FCF = 80.00",
        "FREQ. MAX ESCURS.   (Hz)  FXM = 57.11   FREQ. XMAX CON ASS. (Hz) FXMF = 38.43",
        "MAX ESCURSIONE      (mm) XMAX =  7.51   MAX ESC. CON ASS.   (mm)  XMF =  6.64",
        "FATT. DI MERITO TOTALE    QTC = 1.010   FATT. MER. TOTALE ASS.   QTCF = 0.806",
        "FATT. DI MERITO MECC.     QMC = 8.000   FATT. MER. MECC. ASS.    QMCF = 2.667",
        "FATT. DI MERITO ELETT.    QEC = 1.156   FATT. MER. ELETT. ASS.   QECF = 1.156",
        "RESIST. AGGIUNT.   (ohm)   RA =  0.50   LIV. CON 2.83 V/1M   (dB spl) = 93.28",
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = 4 + int(i);
        // RowBytes gives one byte per column, so index 1 is column 2 and the 77 bytes end at
        // column 78, leaving out the frame.
        EXPECT_EQ(t.RowBytes(row).substr(1, 77), rows[i].substr(0, 77)) << "row " << row;
    }
    // Compared through Row because the line characters take several bytes each in the expected
    // text. One corner, 77 dashes, one corner and a blank fill the 80 columns.
    EXPECT_EQ(t.Row(14), "├" + [] {
        std::string s;
        for (int i = 0; i < 77; ++i) s += "─";
        return s;
    }() + "┤ ");
    // The captions of row 4 in reverse video, their texts in normal video.
    EXPECT_EQ(t.AttrAt(4, 2), kReverse);
    // Column 29 is where the ALTOP. caption starts: 12 characters of DATI CASSA and 15 blanks
    // follow column 1.
    EXPECT_EQ(t.AttrAt(4, 29), kReverse);
    EXPECT_EQ(t.AttrAt(4, 38), kNormal);
    EXPECT_EQ(t.AttrAt(4, 63), kReverse);
    EXPECT_EQ(t.AttrAt(4, 73), kNormal);
}

TEST(BoxResultPanel, ValuesTooWideOrNegativeKeepTheLabelsInPlace) {
    TestPlatform t;
    ClosedBox b = WorkedExampleResults();
    // A negative volume is a real result: a resonance of 20 Hz asked of the 30 Hz driver gives
    // -90.0, which still fits the six-character field.
    b.VB = -90;
    // Needs seven characters where the field has six, so it overflows.
    b.VBF = 12345.6f;
    ShowBoxResults(t.console, Woofer(), b);
    EXPECT_EQ(t.RowBytes(6).substr(1, 37), "VOLUME             (dmc)   VB = -90.0");
    // Index 41 is column 42, where the right half starts. The check stops at the equals sign, so
    // it fixes the label's place and not how the overflowing value is written.
    EXPECT_EQ(t.RowBytes(6).substr(41, 31), "VOL. CON ASS. AC.  (dmc)  VBF =");
}

TEST(BoxReport, TwentySevenLinesBetweenTheDriverBlockAndTheFormFeed) {
    TestPlatform t;
    // Declared before the PrintOut that is built on it, so it also outlives it.
    ErrorTrap trap(t.platform, TrapProgram::Close);
    PrinterCodes codes;
    codes.Prepare();
    PrintOut out(t.platform, trap);
    PrintBoxReport(out, codes, WorkedExampleResults());

    const std::string expected = std::string("\r\n\r\n\r\n\r\n") +
                                 "\x1bW1\x1bG          DATI CASSA CHIUSA\x1bW0\x1bH\r\n" + "\r\n\r\n" +
                                 "POTENZA INSTALLATA      (W/8 ohms) PMAX =  50.00\r\n"
                                 "VOLUME                       (dmc)   VB =    8.2\r\n"
                                 "VOLUME CON ASSORB.           (dmc)  VBF =    4.9\r\n"
                                 "FREQ. DI RISONANZA            (Hz)   FC =  80.00\r\n"
                                 "FREQ. RIS. CON ASSORB.        (Hz)  FCF =  80.00\r\n"
                                 "FREQ. MAX ESCURSIONE          (Hz)  FXM =  57.11\r\n"
                                 "FREQ. MAX ESCURS. CON ASSORB. (Hz) FXMF =  38.43\r\n"
                                 "MAX ESCURSIONE                (mm) XMAX =   7.51\r\n"
                                 "MAX ESCURS. CON ASSORB.       (mm)  XMF =   6.64\r\n"
                                 "FATT. DI MERITO TOTALE              QTC =  1.010\r\n"
                                 "FATT. MER. TOTALE CON ASSORB.      QTCF =  0.806\r\n"
                                 "FATT. DI MERITO MECC.               QMC =  8.000\r\n"
                                 "FATT. MER. MECC. CON ASSORB.       QMCF =  2.667\r\n"
                                 "FATT. DI MERITO ELETT.              QEC =  1.156\r\n"
                                 "FATT. MER. ELETT. CON ASSORB.      QECF =  1.156\r\n"
                                 "RESISTENZA AGGIUNTIVA        (ohm)   RA =   0.50\r\n"
                                 "LIM.INF.PROGR.MUS.            (Hz)  FLM =  25.00\r\n"
                                 "LIVELLO CON 2.83 V/1M          (dB spl) =  93.28\r\n"
                                 "\r\n" +
                                 std::string(80, '=') + "\r\n";
    // An assertion that ends the test, since jobs[0] is read right after.
    ASSERT_EQ(t.printer.jobs.size(), 1u);
    EXPECT_EQ(t.printer.jobs[0], expected);
    size_t lines = 0;
    // Stepping by 2 passes the whole CR LF pair, so consecutive blank lines are each counted.
    for (size_t i = t.printer.jobs[0].find("\r\n"); i != std::string::npos; i = t.printer.jobs[0].find("\r\n", i + 2))
        ++lines;
    // 4 blank lines, the title, 2 blank, 18 values, 1 blank and the rule of equals signs.
    EXPECT_EQ(lines, 27u);
}

}  // namespace
}  // namespace tvk
