// TVKCLOSE on the in-memory platform: the driver choice, the box fields,
// the menu options, the error trap's restart points and the hand-over.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "archive/driver_record.h"
#include "programs/tvkclose/box_output.h"
#include "programs/tvkclose/tvkclose.h"
#include "tests/support/memory/test_platform.h"
#include "tests/support/reference_drivers.h"

namespace tvk {
namespace {

// Record 12: DE 200 mm, FS 40 Hz, MS 25 g, RE 6 ohm, QES 0.5, QMS 4 (the
// program derives CMS 0.633, VAS 87.27, BL 8.683 and SPL 93.68 from them;
// the stored CMS, VAS, BL and SPL are only shown).  Record 3: a driver
// without its moving mass.  The archive has 20 records.
void WriteArchive(MemoryRecordFile& file) {
    file.bytes.assign(20 * kRecordSize, 0);
    DriverRecord d = reference::Woofer200();
    d.code = 12;
    d.model = "WOOFER 200";
    d.QMS = 4;
    d.QTS = 0.444f;
    d.CMS = 0.6f;
    d.VAS = 80;
    d.BL = 8.5f;
    d.SPL = 93;
    file.Write(12, [&] {
        static uint8_t bytes[kRecordSize];
        EncodeRecord(d, bytes, 0);
        return bytes;
    }());
    DriverRecord broken = d;
    broken.code = 3;
    broken.model = "SENZA MASSA";
    broken.MS = 0;
    uint8_t bytes[kRecordSize];
    EncodeRecord(broken, bytes, 0);
    file.Write(3, bytes);
    file.writes = 0;
}

// Driver 12 chosen and confirmed.
constexpr const char* kChooseDriver = "12{Enter}s{Enter}";
// PMAX 100 W, FLM 30 Hz, sized by volume, VB 40 dmc, RA 0.5 ohm.
constexpr const char* kBoxByVolume = "100{Enter}30{Enter}v{Enter}40{Enter}.5{Enter}";

struct CloseRun {
    // `setup` prepares the devices (a printer that fails, say) before the start.
    explicit CloseRun(const std::string& keys, const std::function<void(TestPlatform&)>& setup = {}) : t(keys) {
        WriteArchive(t.archive);
        if (setup) setup(t);
        // The screen before every key, by the number of keys delivered.
        t.keyboard.on_wait = [this](size_t delivered) {
            if (screens.size() <= delivered) screens.resize(delivered + 1);
            screens[delivered] = t.Screen();
        };
        outcome = RunUntilStop([&] { return RunTvkclose(t.platform); });
    }
    // Columns a to b (from 1) of a row.
    std::string Cols(int row, int a, int b) const { return t.RowBytes(row).substr(a - 1, b - a + 1); }
    std::string Title() const { return Cols(2, 60, 78); }

    TestPlatform t;
    std::vector<std::string> screens;
    std::string outcome;
};

std::string Repeat(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

TEST(TvkcloseScreens, FirstScreenWaitsForTheDriverCode) {
    CloseRun r("");
    EXPECT_EQ(r.outcome, "keys exhausted");
    EXPECT_TRUE(r.t.archive.open);
    EXPECT_EQ(r.t.archive.path, "ALTOP");
    EXPECT_EQ(r.Cols(2, 3, 16), " CASSA CHIUSA ");
    EXPECT_EQ(r.Title(), "   " + std::string(" scelta altop. ") + " ");
    EXPECT_EQ(r.t.AttrAt(2, 63), kReverse);
    EXPECT_EQ(r.t.AttrAt(2, 62), kNormal);
    EXPECT_EQ(r.Cols(25, 4, 21), " <ESC> per uscire ");
    // An empty driver: code 0, a model of blanks, every value 0.
    EXPECT_EQ(r.Cols(4, 26, 39), " CODICE  = 0__");  // the code field, being edited
    EXPECT_EQ(r.t.AttrAt(4, 37), kBright);
    EXPECT_EQ(r.Cols(6, 2, 38), "DIAMETRO EQUIV.      (mm)  DE =  0.00");
    // The box input panel with the project values of a fresh start.
    const std::vector<std::string> inputs = {
        "POT. INSTALL.  (W/8 ohm)  PI =   0.00   LIM.INF.PROGR.MUS.  (Hz) FLM =  0.00 ",
        "                  SCELTA RIS./VOLUME       (f/v) =                           ",
        "FREQ. RISONANZA     (Hz)  FC =  0.00    VOLUME DESIDERATO  (dmc)  VB =   0.0 ",
        "                  RESIST. AGGIUNTIVA   (ohm)  RA =  0.00                     ",
    };
    for (int i = 0; i < 4; ++i) EXPECT_EQ(r.Cols(15 + i, 2, 78), inputs[i]) << "row " << 15 + i;
    // The menu and its message area.
    EXPECT_EQ(r.t.Row(19), "├" + Repeat("─", 46) + "┬" + Repeat("─", 30) + "┤ ");
    EXPECT_EQ(r.t.Row(20), "│ 1) STAMPA DATI CASSA    4) VARIAZIONE MS     │" + std::string(30, ' ') + "│ ");
    EXPECT_EQ(r.t.Row(21), "│ 2) CALCOLO GRAFICO      5) VEDI GRAFICO      │" + std::string(30, ' ') + "│ ");
    EXPECT_EQ(r.t.Row(22), "│ 3) CAMBIO CASSA         6) RITORNO INIZIO    │" + std::string(30, ' ') + "│ ");
    EXPECT_EQ(r.t.Row(23), "│" + std::string(18, ' ') + "SCELTA" + std::string(22, ' ') + "│" +
                               std::string(30, ' ') + "│ ");
    EXPECT_EQ(r.t.Row(24), "└" + Repeat("─", 46) + "┴" + Repeat("─", 30) + "┘ ");
}

TEST(TvkcloseDriverChoice, RefusedAndMissingCodes) {
    // 0 beeps; code 5 is an empty record: the message repeats until Enter,
    // and the code field then offers the code that the record holds, 0.
    CloseRun r("0{Enter}5{Enter}{Esc}{Enter}");
    EXPECT_EQ(r.outcome, "keys exhausted");
    EXPECT_EQ(r.t.Beeps(), 3);
    EXPECT_NE(r.screens[4].find(" codice inesistente - premi <RETURN> "), std::string::npos);
    EXPECT_EQ(r.Cols(4, 37, 39), "0__");
    EXPECT_EQ(r.Title(), "    scelta altop.  ");
}

TEST(TvkcloseDriverChoice, TheTypedCodeIsWhatTheCodeFieldOffersNext) {
    struct {
        const char* what;
        std::string keys;
        std::string field;  // row 4, columns 37 to 39, being edited again
    } cases[] = {
        // Driver 12 designed, back to the driver choice, 0 typed: refused,
        // and the field starts from 0, not from 12.
        {"refused 0", std::string(kChooseDriver) + kBoxByVolume + "6{Enter}0{Enter}", "0__"},
        // A code whose read fails (no record below 1): after the message.
        {"bad record number", "-5{Enter}{Enter}", "-5_"},
    };
    for (const auto& c : cases) {
        CloseRun r(c.keys);
        EXPECT_EQ(r.Cols(4, 37, 39), c.field) << c.what;
        EXPECT_EQ(r.t.AttrAt(4, 37), kBright) << c.what;
        EXPECT_EQ(r.Title(), "    scelta altop.  ") << c.what;
    }
}

TEST(TvkcloseDriverChoice, ConfirmationNoEmptiesThePanel) {
    CloseRun r("12{Enter}x{Enter}n{Enter}");
    EXPECT_EQ(r.t.Beeps(), 1);  // "x" is no answer
    // While asking: the driver as read, the stored CMS and VAS included.
    const std::string& asking = r.screens[3];
    EXPECT_NE(asking.find("WOOFER 200"), std::string::npos);
    EXPECT_NE(asking.find("CEDEVOL. SOSP.     (mm/N) CMS = 0.600"), std::string::npos);
    EXPECT_NE(asking.find("VOLUME EQUIV.       (dmc) VAS =  80.0"), std::string::npos);
    EXPECT_NE(asking.find("confermi (s/n) :"), std::string::npos);
    // After "n": an empty driver, and the code field offers 0.
    EXPECT_EQ(r.Cols(4, 46, 77), " MODELLO  = " + std::string(20, ' '));
    EXPECT_EQ(r.Cols(4, 37, 39), "0__");
}

TEST(TvkcloseDriverChoice, EscClosesTheArchiveAndHandsOverToTheMenu) {
    CloseRun r("{Esc}");
    EXPECT_EQ(r.outcome, "handover TVKMENU");
    EXPECT_FALSE(r.t.archive.open);
    EXPECT_EQ(r.t.archive.closes, 1);
    EXPECT_EQ(r.t.archive.writes, 0);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(r.t.Row(row), std::string(80, ' ')) << "row " << row;
}

TEST(TvkcloseBoxChoice, DesignByVolumeShowsTheResults) {
    CloseRun r(std::string(kChooseDriver) + kBoxByVolume);
    EXPECT_EQ(r.outcome, "keys exhausted");
    EXPECT_EQ(r.t.Beeps(), 0);
    EXPECT_EQ(r.Title(), "       variazioni  ");
    const std::vector<std::string> rows = {
        " DATI CASSA " + std::string(15, ' ') + " ALTOP. " + " = " + "WOOFER 200          " + "   " + " CODICE " +
            " =" + " 12 " + "  ",
        "POT. INST.    (W/8 ohms) PMAX =100.00   LIM.INF.PROGR.MUS.  (Hz)  FLM = 30.00",
        "VOLUME             (dmc)   VB =  40.0   VOL. CON ASS. AC.  (dmc)  VBF =  40.0",
        "FREQ. DI RISONANZA  (Hz)   FC = 71.35   FREQ. RIS. CON ASS. (Hz)  FCF = 60.78",
        "FREQ. MAX ESCURS.   (Hz)  FXM = 39.70   FREQ. XMAX CON ASS. (Hz) FXMF = 30.00",
        "MAX ESCURSIONE      (mm) XMAX = 11.18   MAX ESC. CON ASS.   (mm)  XMF = 13.27",
        "FATT. DI MERITO TOTALE    QTC = 0.851   FATT. MER. TOTALE ASS.   QTCF = 0.614",
        "FATT. DI MERITO MECC.     QMC = 7.135   FATT. MER. MECC. ASS.    QMCF = 2.412",
        "FATT. DI MERITO ELETT.    QEC = 0.966   FATT. MER. ELETT. ASS.   QECF = 0.823",
        "RESIST. AGGIUNT.   (ohm)   RA =  0.50   LIV. CON 2.83 V/1M   (dB spl) = 92.99",
    };
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(r.Cols(4 + int(i), 2, 78), rows[i]) << "row " << 4 + i;
    // The accepted inputs stand at their fields, in their patterns.
    EXPECT_EQ(r.Cols(15, 33, 38), "100.00");
    EXPECT_EQ(r.Cols(15, 73, 78), " 30.00");
    EXPECT_EQ(r.Cols(16, 53, 53), "v");
    EXPECT_EQ(r.Cols(17, 73, 78), "  40.0");
    EXPECT_EQ(r.Cols(18, 54, 59), "  0.50");
    EXPECT_EQ(r.t.Row(25), std::string(80, ' '));
    // The menu's choice field waits at row 23, column 28.
    EXPECT_EQ(r.t.AttrAt(23, 28), kBright);
}

// A power and a volume far too wide for their patterns: each stays in its
// room, off the next label and the frame.  FC a hair above FS (40 Hz)
// makes the box VAS / 5E-5.
TEST(TvkcloseBoxChoice, ValuesTooWideStayInsideTheirRoom) {
    CloseRun r(std::string(kChooseDriver) + "999999{Enter}30{Enter}f{Enter}40.001{Enter}.5{Enter}");
    EXPECT_EQ(r.Cols(5, 2, 45), "POT. INST.    (W/8 ohms) PMAX =%999999  LIM.");
    EXPECT_EQ(r.Cols(6, 2, 45), "VOLUME             (dmc)   VB =%1743089 VOL.");
    EXPECT_EQ(r.Cols(6, 68, 79), "VBF =%1E+06\xb3");
    EXPECT_EQ(r.Cols(15, 28, 47), "PI = %999999  LIM.IN");
    EXPECT_EQ(r.Cols(16, 1, 1), "\xb3");
}

TEST(TvkcloseBoxChoice, RefusalsBeepAndAskAgain) {
    // PMAX 0, FLM above 20000, "F" and "V" for the sizing, FC 0: refused.
    CloseRun r(std::string(kChooseDriver) + "0{Enter}100{Enter}20001{Enter}20000{Enter}F{Enter}V{Enter}f{Enter}0{Enter}");
    EXPECT_EQ(r.t.Beeps(), 5);
    EXPECT_NE(r.screens.back().find("campo precedente"), std::string::npos);
    EXPECT_EQ(r.Title(), "    " + std::string(" scelta cassa ") + " ");
    // FLM 20000 is taken; too wide for its pattern, it keeps off the frame.
    EXPECT_EQ(r.Cols(15, 73, 79), "%20000\xb3");
    EXPECT_EQ(r.Cols(16, 1, 1), "\xb3");
    // The FC field is asked again (bright, from its current value 0).
    EXPECT_EQ(r.Cols(17, 33, 38), "0_____");
    EXPECT_EQ(r.t.AttrAt(17, 33), kBright);
}

// A closed box only raises the driver's resonance (FS 40 Hz): an FC below
// it or at it would need a volume below 0, and is refused as FC 0 is, with
// a beep and the field asked again; just above FS it is taken.
TEST(TvkcloseBoxChoice, ResonanceAtOrBelowTheDriversIsRefused) {
    const std::string to_fc = std::string(kChooseDriver) + "100{Enter}30{Enter}f{Enter}";
    CloseRun refused(to_fc + "30{Enter}40{Enter}");
    EXPECT_EQ(refused.t.Beeps(), 2);
    EXPECT_EQ(refused.Cols(17, 33, 38), "0_____");
    EXPECT_EQ(refused.t.AttrAt(17, 33), kBright);
    CloseRun taken(to_fc + "40.01{Enter}");
    EXPECT_EQ(taken.t.Beeps(), 0);
    EXPECT_EQ(taken.Cols(17, 33, 38), " 40.01");
    EXPECT_EQ(taken.t.AttrAt(18, 54), kBright);  // on to RA
}

TEST(TvkcloseBoxChoice, UpArrowsLeadBackToTheDriverChoiceKeepingTheProject) {
    // FC 60 and the sizing "v" are typed, then left with the up arrow: an
    // up arrow goes back without taking the text.
    const std::string back = std::string(kChooseDriver) + "100{Enter}30{Enter}f{Enter}60{Up}v{Up}{Up}{Up}";
    CloseRun r(back);
    EXPECT_EQ(r.Title(), "    scelta altop.  ");
    EXPECT_EQ(r.t.Beeps(), 0);
    // The current driver is shown again and its code is offered.
    EXPECT_EQ(r.Cols(4, 37, 39), "12_");
    EXPECT_NE(r.t.Row(4).find("WOOFER 200"), std::string::npos);
    // The fields left with Up show their text as it was edited.
    EXPECT_EQ(r.Cols(15, 33, 38), "100   ");
    EXPECT_EQ(r.Cols(16, 53, 53), "v");
    EXPECT_EQ(r.Cols(17, 33, 38), "60    ");

    // The same driver again: the fields offer the project as it was taken,
    // the sizing "f" and FC still 0.
    CloseRun again(back + "{Enter}s{Enter}{Enter}{Enter}");
    EXPECT_EQ(again.Cols(15, 33, 38), "100.00");
    EXPECT_EQ(again.Cols(16, 53, 53), "f");
    EXPECT_EQ(again.t.AttrAt(16, 53), kBright);
    CloseRun fc(back + "{Enter}s{Enter}{Enter}{Enter}{Enter}");
    EXPECT_EQ(fc.Cols(17, 33, 38), "0_____");
    EXPECT_EQ(fc.t.AttrAt(17, 33), kBright);
}

TEST(TvkcloseBoxChoice, UpArrowInTheResistanceFieldLeavesRaAndTheLevelAsTheyWere) {
    // RA 2 typed and left with Up, then FC passed again and RA taken as
    // offered: the box is computed with RA 0.
    CloseRun r(std::string(kChooseDriver) + "100{Enter}30{Enter}f{Enter}60{Enter}2{Up}{Enter}{Enter}");
    EXPECT_EQ(r.Title(), "       variazioni  ");
    EXPECT_EQ(r.Cols(13, 2, 38), "RESIST. AGGIUNT.   (ohm)   RA =  0.00");
    EXPECT_EQ(r.Cols(18, 54, 59), "  0.00");
}

TEST(TvkcloseMenu, RefusedOptionsAndTheGraphNotYetDrawn) {
    CloseRun r(std::string(kChooseDriver) + kBoxByVolume + "7{Enter}0{Enter}{Enter}5{Enter}");
    EXPECT_EQ(r.t.Beeps(), 4);
    EXPECT_EQ(r.t.graphics.enters, 0);
    EXPECT_EQ(r.Title(), "       variazioni  ");
}

TEST(TvkcloseMenu, PrintingSendsTheDriverBlockAndTheBoxReportInOneJob) {
    const std::string keys = std::string(kChooseDriver) + kBoxByVolume + "1{Enter}";
    std::string at_close;
    CloseRun r(keys + "{Enter}", [&](TestPlatform& t) {
        t.printer.on_close = [&] { at_close = t.RowBytes(20).substr(54, 17) + t.RowBytes(22).substr(54, 17); };
    });
    ASSERT_EQ(r.t.printer.jobs.size(), 1u);
    // The notice stands while the job is closed (a spooler waited for).
    EXPECT_EQ(at_close, " STAMPA IN CORSO  PREGO ATTENDERE ");
    const std::string& job = r.t.printer.jobs[0];
    EXPECT_EQ(job.substr(0, 7), "\x1b@\x1b" "CB\r\n");
    const size_t driver = job.find("DATI ALTOPARLANTE"), box = job.find("DATI CASSA CHIUSA");
    EXPECT_NE(driver, std::string::npos);
    EXPECT_LT(driver, box);
    // The printed driver carries the values the design works with.
    EXPECT_NE(job.find("VOLUME EQUIV.       (dmc) VAS =  87.3"), std::string::npos);
    // The box block closes the job, then the form feed.
    EXPECT_NE(job.find("LIVELLO CON 2.83 V/1M          (dB spl) =  92.99\r\n\r\n" + std::string(80, '=') +
                       "\r\n\f"),
              std::string::npos);
    EXPECT_EQ(job.back(), '\f');
    // The step title stood during the job; the notices are gone after it.
    bool titled = false;
    for (const std::string& s : r.screens) titled = titled || s.find(" stampa dati ") != std::string::npos;
    EXPECT_TRUE(titled);
    EXPECT_EQ(r.Cols(20, 54, 73), std::string(20, ' '));
    EXPECT_EQ(r.Cols(22, 54, 73), std::string(20, ' '));
    EXPECT_EQ(r.Title(), "       variazioni  ");
}

TEST(TvkcloseMenu, GraphDrawnStoredAndShownAgain) {
    // Option 2, a key to leave the graph; option 5, a key; option 3 and the
    // fields passed again, option 5 still shows the last graph.
    CloseRun r(std::string(kChooseDriver) + kBoxByVolume + "2{Enter}x5{Enter}x3{Enter}" +
               "{Enter}{Enter}{Enter}{Enter}{Enter}5{Enter}x");
    EXPECT_EQ(r.t.graphics.enters, 3);
    EXPECT_EQ(r.t.graphics.leaves, 3);
    ASSERT_EQ(r.t.graphics.kept.size(), 1u);  // captured once, by option 2
    EXPECT_EQ(0, std::memcmp(r.t.graphics.shown.bits, r.t.graphics.kept[0].bits, sizeof r.t.graphics.shown.bits));
    // The title of the graph stands on its first text row from column 14.
    EXPECT_EQ(r.t.Beeps(), 3);  // one as each graph is left
    // Back on the text screen: the frame, the results and the menu.
    EXPECT_EQ(r.Cols(2, 3, 16), " CASSA CHIUSA ");
    EXPECT_EQ(r.Cols(4, 2, 13), " DATI CASSA ");
    EXPECT_EQ(r.Cols(7, 33, 38), " 71.35");
    EXPECT_EQ(r.Cols(20, 3, 22), "1) STAMPA DATI CASSA");
    EXPECT_EQ(r.Title(), "       variazioni  ");
}

TEST(TvkcloseMenu, BackToTheDriverChoiceForgetsTheGraph) {
    CloseRun r(std::string(kChooseDriver) + kBoxByVolume + "2{Enter}x6{Enter}" + "{Enter}s{Enter}" +
               "{Enter}{Enter}{Enter}{Enter}{Enter}5{Enter}");
    EXPECT_EQ(r.t.graphics.enters, 1);
    EXPECT_EQ(r.t.Beeps(), 2);  // leaving the graph, then option 5 with no graph
    // Option 6 showed the current driver again, and its code was offered.
    bool offered = false;
    for (const std::string& s : r.screens) offered = offered || s.find(" CODICE  = 12_") != std::string::npos;
    EXPECT_TRUE(offered);
}

TEST(TvkcloseMenu, MovingMassVariationAndTheBoxComputedAgain) {
    // MA 25 equals MS: refused silently; 10 g taken.
    const std::string keys = std::string(kChooseDriver) + kBoxByVolume + "4{Enter}25{Enter}10{Enter}";
    CloseRun r(keys);
    EXPECT_EQ(r.t.Beeps(), 0);
    bool asked = false;
    for (const std::string& s : r.screens) asked = asked || s.find("MASSA AGG.   (g)  MA = ") != std::string::npos;
    EXPECT_TRUE(asked);
    // The heavier cone on the driver panel; the added-mass line is gone.
    EXPECT_EQ(r.Title(), "    " + std::string(" scelta cassa ") + " ");
    EXPECT_EQ(r.Cols(9, 2, 38), "MASSA EQUIP. MOBILE   (g)  MS = 35.00");
    EXPECT_EQ(r.Cols(10, 2, 38), "MASSA AGGIUNTA        (g)  MA = 10.00");
    EXPECT_EQ(r.Cols(7, 2, 38), "FREQ. DI RISONANZA   (Hz)  FS = 33.81");
    EXPECT_EQ(r.Cols(6, 42, 78), "FATTORE DI MERITO TOT.    QTS = 0.526");
    EXPECT_EQ(r.Cols(7, 42, 78), "FATTORE DI MERITO MECC.   QMS = 4.733");
    EXPECT_EQ(r.Cols(8, 42, 78), "FATTORE DI MERITO ELET.   QES = 0.592");
    EXPECT_EQ(r.Cols(23, 49, 78), std::string(30, ' '));
    // The PMAX field is being edited.
    EXPECT_EQ(r.t.AttrAt(15, 33), kBright);

    // The fields passed again: the same box resonates lower.
    CloseRun again(keys + "{Enter}{Enter}{Enter}{Enter}{Enter}");
    EXPECT_EQ(again.Cols(7, 2, 38), "FREQ. DI RISONANZA  (Hz)   FC = 60.30");
    EXPECT_EQ(again.Title(), "       variazioni  ");
}

TEST(TvkcloseErrorTrap, PrinterOffThenOnGoesOnWithTheWholePrintout) {
    const std::string keys = std::string(kChooseDriver) + kBoxByVolume + "1{Enter}{Enter}";
    CloseRun clean(keys);
    ASSERT_EQ(clean.t.printer.jobs.size(), 1u);

    // The printer fails twice in the middle of the job: an arrow key shows
    // the message again, Enter goes on from the failed piece.
    CloseRun r(keys + "{Up}{Enter}{Enter}", [](TestPlatform& t) { t.printer.FailAfter(20, kOutOfPaper, 2); });
    EXPECT_EQ(r.t.printer.failures, 2);
    EXPECT_EQ(r.t.printer.All(), clean.t.printer.All());
    bool asked = false;
    for (const std::string& s : r.screens)
        asked = asked || s.find("controllare stampante !!     <ESC> torna inizio    <RETURN> prosegue") !=
                             std::string::npos;
    EXPECT_TRUE(asked);
    EXPECT_EQ(r.Title(), "       variazioni  ");
}

TEST(TvkcloseErrorTrap, EscAtThePrinterMessageGoesBackToTheFirstScreen) {
    CloseRun r(std::string(kChooseDriver) + kBoxByVolume + "1{Enter}{Esc}",
               [](TestPlatform& t) { t.printer.FailAfter(0, kDeviceTimeout, 1); });
    EXPECT_EQ(r.outcome, "keys exhausted");
    // The first screen: an empty driver panel, the project kept, the code asked.
    EXPECT_EQ(r.Title(), "    scelta altop.  ");
    EXPECT_EQ(r.Cols(4, 37, 39), "0__");
    EXPECT_EQ(r.Cols(6, 2, 38), "DIAMETRO EQUIV.      (mm)  DE =  0.00");
    EXPECT_EQ(r.Cols(15, 33, 38), "100.00");
    EXPECT_EQ(r.Cols(20, 3, 22), "1) STAMPA DATI CASSA");
    EXPECT_EQ(r.Cols(25, 4, 21), " <ESC> per uscire ");
}

TEST(TvkcloseErrorTrap, FailuresGoBackToTheDriverChoiceAndNeverEndTheProgram) {
    // Driver 3 has no moving mass: its compliance divides by zero.  A code
    // typed with a minus sign is a bad record number.  Any key that ends
    // the message's wait (Enter, Esc) goes on; then Esc leaves.
    CloseRun r("3{Enter}s{Enter}{Enter}-5{Enter}{Esc}{Esc}");
    EXPECT_EQ(r.outcome, "handover TVKMENU");
    std::vector<std::string> messages;
    for (const std::string& s : r.screens) {
        const std::string row25 = s.substr(s.rfind('\n', s.size() - 2) + 1);
        if (row25.find("errore") != std::string::npos && (messages.empty() || messages.back() != row25))
            messages.push_back(row25);
    }
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].substr(3, 24), "errore 11 alla linea 210");
    EXPECT_EQ(messages[1].substr(3, 24), "errore 63 alla linea 200");
}

// After a failure the driver choice starts from the screen as it stands;
// the driver panel then replaces the result panel whole, and the added-mass
// line of a failed variation does not stay in the menu's box.
TEST(TvkcloseErrorTrap, NoPieceOfTheEarlierPanelsStaysAfterAFailure) {
    // A mass of -32.5 g leaves a negative moving mass: the level's root fails.
    const std::string design = std::string(kChooseDriver) + kBoxByVolume;
    CloseRun mass(design + "4{Enter}-32.5{Enter}{Enter}");
    ASSERT_EQ(mass.outcome, "keys exhausted");
    EXPECT_EQ(mass.Cols(23, 49, 78), std::string(30, ' '));
    EXPECT_EQ(mass.Cols(23, 28, 28), " ");  // nor the option that failed
    // A driver chosen where the results stood: at the confirmation its
    // panel stands alone, as on the first screen.
    CloseRun again(design + "4{Enter}-32.5{Enter}{Enter}12{Enter}");
    CloseRun first("12{Enter}");
    for (int row = 4; row <= 13; ++row) EXPECT_EQ(again.Cols(row, 1, 80), first.Cols(row, 1, 80)) << "row " << row;
}

TEST(TvkcloseErrorTrap, AnArchiveThatWouldNotOpenIsTriedAgainAtTheFirstRead) {
    // The diskette is not ready at start: Esc at the message, the first
    // screen, and the archive opens when driver 12 is read.
    CloseRun r("{Esc}" + std::string(kChooseDriver), [](TestPlatform& t) { t.archive.FailAfter(0, kDiskNotReady, 1); });
    EXPECT_NE(r.screens[0].find("controllare dischetto !!     <ESC> torna inizio    <RETURN> prosegue"),
              std::string::npos);
    EXPECT_EQ(r.t.archive.opens, 1);
    EXPECT_TRUE(r.t.archive.open);
    EXPECT_EQ(r.Title(), "    " + std::string(" scelta cassa ") + " ");
    EXPECT_NE(r.t.Row(4).find("WOOFER 200"), std::string::npos);
}

}  // namespace
}  // namespace tvk
