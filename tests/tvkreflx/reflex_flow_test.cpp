// The reflex designer as the user drives it: the driver choice, the
// project inputs, the three menus, the variant form, the graphs, the box
// data and the printout, and the error trap's way back to the first screen.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "programs/tvkreflx/tvkreflx.h"
#include "tests/support/memory/test_platform.h"
#include "tests/tvkreflx/reflex_archive.h"

namespace tvk {
namespace {

const std::string kChooseWoofer = "12{Enter}s{Enter}";
const std::string kInputs = "100{Enter}20{Enter}0{Enter}";
// Driver 12 with 100 W, FLM 20 Hz and no added resistance, aligned B4, at
// the variants menu.
const std::string kB4 = kChooseWoofer + kInputs + "2{Enter}{Enter}";

// The program run on a test platform over the reflex archive, with row 25
// as it stood before each key.
struct Session {
    TestPlatform t;
    std::vector<std::string> prompts;

    explicit Session(const std::string& keys) : t(keys) {
        WriteReflexArchive(t.archive);
        t.keyboard.on_wait = [this](size_t) { prompts.push_back(t.RowBytes(25)); };
    }
    std::string Run() { return RunUntilStop([&] { return RunTvkreflx(t.platform); }); }

    // `len` screen cells from row, column (code page 437 bytes).
    std::string At(int row, int column, int len) const { return t.RowBytes(row).substr(size_t(column - 1), size_t(len)); }
    // The section title: the reverse-video text that ends in column 77.
    std::string Title() const {
        const std::string row = t.RowBytes(2);
        size_t start = 76;
        while (start > 49 && t.AttrAt(2, int(start)) == kReverse) --start;
        return row.substr(start, 77 - start);
    }
    bool Prompted(const std::string& text) const {
        for (const std::string& p : prompts)
            if (p.find(text) != std::string::npos) return true;
        return false;
    }
    bool Blank(int row, int column, int len) const { return At(row, column, len) == std::string(size_t(len), ' '); }
};

TEST(ReflexProgram, EscOnTheDriverCodeHandsBackToTheMenu) {
    Session s("{Esc}");
    EXPECT_EQ(s.Run(), "handover TVKMENU");
    EXPECT_EQ(s.t.archive.opens, 1);
    EXPECT_EQ(s.t.archive.closes, 1);
    EXPECT_TRUE(s.Blank(2, 1, 80));
}

TEST(ReflexProgram, DriverCodeRefusals) {
    struct {
        std::string keys;
        int beeps;
        std::string prompt;  // row 25 from column 4
        std::string code;    // the code field, columns 37 to 39
        std::string model;   // columns 58 to 77
    } cases[] = {
        {"0{Enter}", 1, " <ESC> per uscire ", "0__", std::string(20, ' ')},
        // The refused 0 becomes the code the field starts from.
        {"12{Enter}n{Enter}0{Enter}", 1, " <ESC> per uscire ", "0__", std::string(20, ' ')},
        // Past the end of the archive: an empty record, asked until Enter.
        {"99{Enter}{Esc}{Up}", 3, " codice inesistente - premi <RETURN> ", "99 ", std::string(20, ' ')},
        // The code field then offers the code the record holds.
        {"99{Enter}{Enter}", 1, " <ESC> per uscire ", "0__", std::string(20, ' ')},
        {"7{Enter}{Enter}", 1, " <ESC> per uscire ", "0__", std::string(20, ' ')},
        {"12{Enter}", 0, "confermi (s/n) :", " 12", "WOOFER 200 PROVA    "},
        // Not confirmed: the panel is emptied, the code stays.
        {"12{Enter}n{Enter}", 0, " <ESC> per uscire ", "12_", std::string(20, ' ')},
        {"12{Enter}x{Enter}", 1, "confermi (s/n) :", " 12", "WOOFER 200 PROVA    "},
    };
    for (const auto& c : cases) {
        Session s(c.keys);
        EXPECT_EQ(s.Run(), "keys exhausted");
        EXPECT_EQ(s.t.Beeps(), c.beeps) << c.keys;
        EXPECT_EQ(s.At(25, 4, int(c.prompt.size())), c.prompt) << c.keys;
        EXPECT_EQ(s.At(4, 37, 3), c.code) << c.keys;
        EXPECT_EQ(s.At(4, 58, 20), c.model) << c.keys;
        EXPECT_EQ(s.Title(), " dati preliminari ");
    }
}

TEST(ReflexProgram, ProjectInputsAreWrittenBackInTheirFormats) {
    // Esc closes a field like Enter; a power of 0 and a limit above 20 kHz
    // are refused with a beep.
    Session s(kChooseWoofer + "0{Enter}100{Esc}20001{Enter}20{Esc}");
    s.Run();
    EXPECT_EQ(s.t.Beeps(), 2);
    EXPECT_EQ(s.At(14, 2, 77), "POT. INSTALL.   (W/8 ohm) PI = 100.0    LIM.INF.PROGR.MUS. (Hz)  FLM =  20.00");
    EXPECT_EQ(s.At(16, 20, 40), "RESIST. AGGIUNTIVA   (ohm) RA =  0_____ ");
}

// A subwoofer amplifier's power and a programme limit too wide for their
// patterns keep off the frame on the input panel and in the box data.
TEST(ReflexProgram, ValuesTooWideStayInsideTheFrame) {
    const std::string inputs = kChooseWoofer + "1000{Enter}1500{Enter}";
    Session panel(inputs);  // waiting in the resistance field
    panel.Run();
    EXPECT_EQ(panel.At(14, 28, 18), "PI = %1000.0  LIM.");
    EXPECT_EQ(panel.At(14, 67, 14), "FLM = %1500 \xb3 ");
    Session data(inputs + "0{Enter}2{Enter}{Enter}4{Enter}2{Enter}x4{Enter}5{Enter}");
    data.Run();
    EXPECT_EQ(data.At(18, 67, 14), "PMAX =%1000 \xb3 ");
}

TEST(ReflexProgram, ResistanceLeavingNoPositiveCoilCircuitIsRefused) {
    Session s(kChooseWoofer + "100{Enter}20{Enter}-6{Enter}");
    s.Run();
    EXPECT_EQ(s.t.Beeps(), 1);
    EXPECT_EQ(s.At(16, 53, 6), "-6____");
}

TEST(ReflexProgram, B4ResultPanelUnderTheMenu) {
    Session s(kChooseWoofer + kInputs + "2{Enter}");
    s.Run();
    EXPECT_EQ(s.Title(), " menu principale ");
    EXPECT_EQ(s.At(14, 21, 50), "   RISPOSTA IN FREQUENZA  TIPO : B4               ");
    EXPECT_EQ(s.At(16, 21, 50), "FATTORE DI MERITO CASSA   QL =   5.00             ");
    EXPECT_EQ(s.At(17, 21, 50), "VOLUME             (dmc)  VB =   75.9             ");
    EXPECT_EQ(s.At(18, 21, 50), "FREQ. DI ACCORDO    (Hz)  FB =  35.26             ");
    EXPECT_EQ(s.At(19, 21, 50), "DIA./LUNG. TUBO  (mm)  DT/LT =  82.00 /  99       ");
    EXPECT_TRUE(s.Blank(20, 21, 50));
    EXPECT_TRUE(s.Blank(21, 21, 50));
    EXPECT_EQ(s.At(22, 21, 50), "FREQUENZA A -3 dB         F3 =  35.26             ");
    EXPECT_TRUE(s.Blank(23, 2, 77));
    EXPECT_EQ(s.At(25, 4, 29), "per proseguire premi <RETURN>");
}

TEST(ReflexProgram, MenuAnswersAreComparedAsText) {
    // Empty (Enter or Esc), "0", "6", "." and "4" without a design are
    // refused; so is Esc after the one character the field holds.
    Session s(kChooseWoofer + kInputs + "{Enter}{Esc}0{Enter}6{Enter}.{Enter}4{Enter}2{Esc}{Enter}");
    s.Run();
    EXPECT_EQ(s.t.Beeps(), 7);
    EXPECT_EQ(s.At(25, 4, 29), "per proseguire premi <RETURN>");
}

TEST(ReflexProgram, RefusedAlignmentKeepsTheEarlierDesign) {
    // With RA 1, B4 is obtained and QB3 is not.
    const std::string keys = kChooseWoofer + "100{Enter}20{Enter}1{Enter}2{Enter}{Enter}6{Enter}1{Enter}";
    Session refused(keys);
    refused.Run();
    EXPECT_EQ(refused.At(15, 27, 26), "RISPOSTA NON OTTENIBILE !!");
    EXPECT_EQ(refused.At(18, 27, 26), "QTS,RA e/o QL troppo alti ");
    EXPECT_EQ(refused.At(25, 4, 29), "per proseguire premi <RETURN>");

    Session after(keys + "{Esc}4{Enter}1{Enter}");
    after.Run();
    EXPECT_EQ(after.Title(), " variazione QL,FB,VB,DT ");
    EXPECT_EQ(after.At(14, 24, 32), "RISPOSTA IN FREQUENZA  TIPO : B4");
    EXPECT_EQ(after.At(18, 52, 6), " 30.81");  // the B4 box of RA 1
}

TEST(ReflexProgram, C4RaisesAVariantQlEvenWhenRefused) {
    // QL 2.1 set by hand; C4 at QL 2.4 asks more than the driver's QT gives.
    Session s(kB4 + "1{Enter}2.1{Enter}{Enter}{Enter}{Enter}6{Enter}3{Enter}");
    s.Run();
    EXPECT_EQ(s.At(18, 27, 26), "QTS,RA e/o QL troppo bassi");

    Session next(kB4 + "1{Enter}2.1{Enter}{Enter}{Enter}{Enter}6{Enter}3{Enter}{Enter}4{Enter}1{Enter}");
    next.Run();
    EXPECT_EQ(next.At(16, 52, 6), "2.4___");
}

TEST(ReflexProgram, VariantFormRefusesOutOfRangeValues) {
    // QL 2, VB 0, FB 200.01, a negative DT and DT 63.2 (below DE / sqrt 10
    // for DE 200) are refused; 2.01, 75, 200 and 63.3 are taken.
    Session s(kB4 + "1{Enter}" + "2{Enter}2.01{Enter}" + "0{Enter}75{Enter}" + "200.01{Enter}200{Enter}" +
              "-70{Enter}63.2{Enter}63.3{Enter}");
    s.Run();
    EXPECT_EQ(s.t.Beeps(), 5);
    EXPECT_TRUE(s.Prompted(" QL TROPPO BASSO ! "));
    EXPECT_TRUE(s.Prompted(" FREQ. FB FUORI GAMMA ! "));
    EXPECT_TRUE(s.Prompted(" DIAMETRO TROPPO PICCOLO ! "));
    EXPECT_EQ(s.Title(), " varianti reflex ");
}

TEST(ReflexProgram, VariantWithAShortPort) {
    // VB 75.9, FB 50, DT 80: LT 12, too short to build.
    Session s(kB4 + "1{Enter}{Enter}{Enter}50{Enter}80{Enter}1{Enter}");
    s.Run();
    EXPECT_EQ(s.At(19, 21, 46), "DIA./LUNG. TUBO  (mm)  DT/LT =  80.00 /  IRR. ");
    EXPECT_EQ(s.At(23, 20, 40), " ATTENZIONE: <DT BASSO E/O FB,VB ALTI > ");
    EXPECT_EQ(s.t.AttrAt(23, 20), kReverse);
    EXPECT_EQ(s.t.AttrAt(23, 59), kReverse);
    EXPECT_EQ(s.t.Beeps(), 1);
    // A variant shows neither the type nor F3.
    EXPECT_TRUE(s.Blank(14, 21, 50));
    EXPECT_TRUE(s.Blank(22, 21, 50));
}

TEST(ReflexProgram, WhatMakesAVariant) {
    struct {
        std::string form;  // keys in the variant form
        bool standard;     // the type and F3 still shown
        std::string VB, DT;
    } cases[] = {
        {"{Enter}{Enter}{Enter}90{Enter}", true, "  75.9", " 90.00"},  // DT alone
        {"4{Enter}{Enter}{Enter}{Enter}", false, "  75.9", " 82.00"},
        // Up on QL takes back QL and remembers the rest anew: a VB changed
        // before it no longer counts as a change.
        {"4{Enter}{Up}{Up}{Enter}{Enter}{Enter}{Enter}", true, "  75.9", " 82.00"},
        {"{Enter}80{Enter}{Up}{Up}{Up}{Enter}{Enter}{Enter}{Enter}", true, "  80.0", " 82.00"},
    };
    for (const auto& c : cases) {
        Session s(kB4 + "1{Enter}" + c.form + "1{Enter}");
        s.Run();
        EXPECT_EQ(s.Title(), " variazione QL,FB,VB,DT ") << c.form;
        EXPECT_EQ(!s.Blank(14, 21, 50), c.standard) << c.form;
        EXPECT_EQ(!s.Blank(22, 21, 50), c.standard) << c.form;
        EXPECT_EQ(s.At(17, 21, 37), "VOLUME             (dmc)  VB = " + c.VB) << c.form;
        EXPECT_EQ(s.At(19, 52, 6), c.DT) << c.form;
    }
}

TEST(ReflexProgram, BoxChoiceKeepsTheDesignOnlyWhenNothingChanged) {
    struct {
        std::string keys;
        std::string title;
    } cases[] = {
        {"2{Enter}{Enter}{Enter}{Enter}", " varianti reflex "},
        {"2{Enter}{Enter}{Enter}1{Enter}", " menu principale "},
        {"2{Enter}150{Enter}{Enter}{Enter}", " menu principale "},
        // Up on PMAX goes back to the driver code with the design kept.
        {"2{Enter}{Up}12{Enter}s{Enter}{Enter}{Enter}{Enter}", " varianti reflex "},
        {"2{Enter}{Up}", " scelta cassa "},
    };
    for (const auto& c : cases) {
        Session s(kB4 + c.keys);
        s.Run();
        EXPECT_EQ(s.Title(), c.title) << c.keys;
    }
}

TEST(ReflexProgram, NewDesignResetsQlAndPortWhileStandardDesignKeepsThem) {
    const std::string variant = kB4 + "1{Enter}4{Enter}{Enter}{Enter}90{Enter}";
    // "PROGETTO STANDARD": the next alignment works at the QL set by hand.
    Session kept(variant + "6{Enter}2{Enter}");
    kept.Run();
    EXPECT_EQ(kept.At(16, 52, 6), "  4.00");
    EXPECT_EQ(kept.At(19, 52, 6), " 90.00");
    // A changed RA drops the design: QL 5 and the default port again.
    Session dropped(variant + "2{Enter}{Enter}{Enter}1{Enter}2{Enter}");
    dropped.Run();
    EXPECT_EQ(dropped.At(16, 52, 6), "  5.00");
    EXPECT_EQ(dropped.At(19, 52, 6), " 82.00");
}

TEST(ReflexProgram, ExcursionShownOnlyAfterAnExcursionGraph) {
    const std::string xmax = "MASSIMA ESCURSIONE      XMAX =  34.40";
    const std::string fxm = "FREQUENZA DI MASS. ESC.  FXM =  20.00";
    struct {
        std::string keys;
        bool shown;
    } cases[] = {
        {"4{Enter}2{Enter}x1{Enter}", true},
        {"4{Enter}4{Enter}x1{Enter}", true},
        {"4{Enter}2{Enter}x4{Enter}1{Enter}x1{Enter}", false},  // type 1 clears the flag
        {"4{Enter}4{Enter}x4{Enter}3{Enter}x1{Enter}", false},
        // A variant clears the graph flag; the next panel drops the figures.
        {"4{Enter}2{Enter}x1{Enter}4{Enter}{Enter}{Enter}{Enter}1{Enter}", false},
    };
    for (const auto& c : cases) {
        Session s(kB4 + c.keys);
        s.Run();
        ASSERT_EQ(s.Title(), " variazione QL,FB,VB,DT ") << c.keys;
        if (c.shown) {
            EXPECT_EQ(s.At(20, 21, 37), xmax) << c.keys;
            EXPECT_EQ(s.At(21, 21, 37), fxm) << c.keys;
        } else {
            EXPECT_TRUE(s.Blank(20, 21, 50)) << c.keys;
            EXPECT_TRUE(s.Blank(21, 21, 50)) << c.keys;
        }
    }
}

TEST(ReflexProgram, BoxDataOnTheScreen) {
    Session s(kB4 + "4{Enter}2{Enter}x4{Enter}5{Enter}");
    s.Run();
    EXPECT_EQ(s.Title(), " stampa dati ");
    EXPECT_EQ(s.At(14, 5, 23), " DATI CASSA REFLEX : B4");
    EXPECT_EQ(s.t.AttrAt(14, 27), kReverse);
    EXPECT_EQ(s.At(16, 2, 77), "VOLUME             (dmc)   VB = 75.90   FREQ. DI ACCORDO    (Hz)   FB = 35.26");
    EXPECT_EQ(s.At(17, 2, 77), "FREQUENZA A -3dB    (Hz)   F3 = 35.26   RESIST. AGGIUNT.   (ohm)   RA =  0.00");
    EXPECT_EQ(s.At(18, 2, 77), "FATT. DI MERITO MOBILE     QL =  5.00   POT.INST.      (W/8 ohm) PMAX =100.00");
    EXPECT_EQ(s.At(19, 2, 77), "LIM.INF.PROGR.MUS.  (Hz)  FLM = 20.00                                        ");
    EXPECT_EQ(s.At(20, 2, 77), "FREQ. MAX ESCURS.   (Hz)  FXM = 20.00   MAX ESCURSIONE      (mm) XMAX = 34.40");
    EXPECT_EQ(s.At(21, 2, 77), "DIAM.TUBO DI ACC.   (mm)   DT = 82.00   LUNG.TUBO DI ACC.   (mm)   LT = 99.00");
    EXPECT_EQ(s.At(22, 2, 37), "LIV. CON 2.83 V/1m   (dB spl) = 94.37");
    EXPECT_TRUE(s.t.printer.jobs.empty());
}

std::vector<std::string> BoxBlock(const std::string& job);

TEST(ReflexProgram, BoxDataOfAVariantAfterTheExcursionGraph) {
    // The variant came after the excursion graph: the B4 box's XMAX is not
    // the variant's, so FLM, FXM and XMAX are left out until the variant's
    // own excursion curve; F3 and the type are left out too.  A short port
    // shows its number.
    Session s(kB4 + "4{Enter}2{Enter}x1{Enter}{Enter}{Enter}50{Enter}80{Enter}4{Enter}5{Enter}");
    s.Run();
    EXPECT_EQ(s.At(14, 5, 23), " DATI CASSA REFLEX     ");
    EXPECT_TRUE(s.Blank(17, 2, 37));
    EXPECT_TRUE(s.Blank(19, 2, 77));
    EXPECT_TRUE(s.Blank(20, 2, 77));
    EXPECT_EQ(s.At(21, 42, 37), "LUNG.TUBO DI ACC.   (mm)   LT = 12.00");
    EXPECT_TRUE(s.Blank(23, 2, 77));
}

// A box set by hand (VB 60) graphed with its excursion, then B4 again: the
// printout of the B4 box has no excursion of the box set by hand, its three
// lines empty as before any excursion curve; the B4 box's own excursion
// graph brings them back.
TEST(ReflexProgram, PrintoutNeverCarriesAnotherBoxsExcursion) {
    const std::string hand_graphed = kB4 + "1{Enter}{Enter}60{Enter}{Enter}{Enter}4{Enter}2{Enter}x";
    const std::string b4_again = hand_graphed + "6{Enter}2{Enter}{Enter}";
    const std::string print = "4{Enter}6{Enter}{Enter}";
    Session forgotten(b4_again + print);
    forgotten.Run();
    Session graphed(b4_again + "4{Enter}2{Enter}x" + print);
    graphed.Run();
    ASSERT_EQ(forgotten.t.printer.jobs.size(), 1u);
    ASSERT_EQ(graphed.t.printer.jobs.size(), 1u);
    const std::vector<std::string> without = BoxBlock(forgotten.t.printer.jobs[0]);
    EXPECT_EQ(without[0], "VOLUME                       (dmc)   VB =   75.9");
    for (int empty : {6, 7, 8}) EXPECT_EQ(without[size_t(empty)], "") << empty;
    const std::vector<std::string> with = BoxBlock(graphed.t.printer.jobs[0]);
    EXPECT_EQ(with[7], "FREQ. DI MAX ESCURSIONE       (Hz)  FXM =  20.00");
    EXPECT_EQ(with[8], "MAX ESCURSIONE                (mm) XMAX =  34.40");
}

// The twelve lines of the printed box block, after its heading.
std::vector<std::string> BoxBlock(const std::string& job) {
    const std::string heading = "DATI CASSA REFLEX";
    size_t at = job.find(heading);
    at = job.find("\r\n\r\n", at) + 4;
    std::vector<std::string> lines;
    for (int i = 0; i < 12; ++i) {
        const size_t end = job.find("\r\n", at);
        lines.push_back(job.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

TEST(ReflexProgram, PrintedBoxDataIsOnePage) {
    Session s(kB4 + "4{Enter}2{Enter}x4{Enter}6{Enter}{Esc}{Enter}");
    std::string at_close;
    s.t.printer.on_close = [&] { at_close = s.At(23, 22, 35); };
    s.Run();
    ASSERT_EQ(s.t.printer.jobs.size(), 1u);
    // The notice stands while the job is closed (a spooler waited for).
    EXPECT_EQ(at_close, " STAMPA IN CORSO - PREGO ATTENDERE ");
    const std::string& job = s.t.printer.jobs[0];
    EXPECT_EQ(job.substr(0, 7), "\x1b@\x1b" "CB\r\n");
    EXPECT_NE(job.find("\x1bW1\x1bG          DATI ALTOPARLANTE"), std::string::npos);
    EXPECT_NE(job.find("\r\n\r\n\r\n\r\n\x1bW1\x1bG          DATI CASSA REFLEX: B4\x1bW0\x1bH\r\n\r\n"),
              std::string::npos);
    const std::vector<std::string> expected{
        "VOLUME                       (dmc)   VB =   75.9",
        "FREQUENZA DI ACCORDO          (Hz)   FB =  35.26",
        "FREQUENZA A -3dB              (Hz)   F3 =  35.26",
        "RESIST. AGGIUNTIVA           (ohm)   RA =   0.00",
        "FATT. DI MERITO DEL MOBILE           QL =   5.00",
        "POTENZA INSTALLATA       (W/8 ohm) PMAX = 100.00",
        "LIM.INF.PROGR.MUS.            (Hz)  FLM =  20.00",
        "FREQ. DI MAX ESCURSIONE       (Hz)  FXM =  20.00",
        "MAX ESCURSIONE                (mm) XMAX =  34.40",
        "DIAM.TUBO DI ACCORDO          (mm)   DT =  82.00",
        "LUNG.TUBO DI ACCORDO          (mm)   LT =  99.00",
        "LIVELLO CON 2.83 V/1m          (dB spl) =  94.37",
    };
    EXPECT_EQ(BoxBlock(job), expected);
    const std::string end = "  94.37\r\n\r\n" + std::string(80, '=') + "\f";
    EXPECT_EQ(job.substr(job.size() - end.size()), end);
    EXPECT_EQ(std::count(job.begin(), job.end(), '\f'), 1);
    // Esc at the alignment question only asked it again; the notice is gone.
    EXPECT_EQ(s.t.Beeps(), 4);  // graph, two questions, the end of the printout
    EXPECT_TRUE(s.Blank(23, 2, 77));
}

TEST(ReflexProgram, PrintoutWithoutExcursionAndOfAVariant) {
    Session s(kB4 + "1{Enter}4{Enter}{Enter}{Enter}{Enter}4{Enter}6{Enter}{Enter}");
    s.Run();
    ASSERT_EQ(s.t.printer.jobs.size(), 1u);
    const std::string& job = s.t.printer.jobs[0];
    EXPECT_NE(job.find("\x1bG          DATI CASSA REFLEX\x1bW0"), std::string::npos);
    const std::vector<std::string> lines = BoxBlock(job);
    for (int empty : {2, 6, 7, 8}) EXPECT_EQ(lines[size_t(empty)], "") << empty;
    EXPECT_EQ(lines[4], "FATT. DI MERITO DEL MOBILE           QL =   4.00");
    EXPECT_EQ(lines[11].substr(0, 42), "LIVELLO CON 2.83 V/1m          (dB spl) = ");
}

TEST(ReflexProgram, PrinterFailureGoesOnOrBackToTheFirstScreen) {
    const std::string print = kB4 + "4{Enter}6{Enter}{Enter}";
    Session clean(print + "x");
    clean.Run();
    ASSERT_EQ(clean.t.printer.jobs.size(), 1u);

    // Out of paper in the middle of the driver block: Enter repeats the
    // failed line and the page comes out whole.
    Session resumed(print + "{Up}{Enter}x");
    resumed.t.printer.FailAfter(20, 27);
    resumed.Run();
    EXPECT_TRUE(resumed.Prompted("controllare stampante !!     <ESC> torna inizio    <RETURN> prosegue"));
    EXPECT_EQ(resumed.t.printer.failures, 1);
    EXPECT_EQ(resumed.t.printer.All(), clean.t.printer.jobs[0]);
    EXPECT_EQ(resumed.Title(), " varianti reflex ");

    Session abandoned(print + "{Esc}");
    abandoned.t.printer.FailAfter(20, 27);
    abandoned.Run();
    EXPECT_EQ(abandoned.Title(), " dati preliminari ");
    EXPECT_EQ(abandoned.At(25, 4, 18), " <ESC> per uscire ");
    EXPECT_EQ(abandoned.At(5, 2, 37), "DIAMETRO EQUIV.      (mm)  DE =  0.00");
}

TEST(ReflexProgram, GeneralFailuresReturnToTheFirstScreen) {
    struct {
        std::string keys;
        std::string message;
        std::string code;  // the code field on the first screen again
    } cases[] = {
        {"5{Enter}s{Enter}", "errore 11 alla linea 210", "5__"},  // a record without QES
        {"-3{Enter}", "errore 63 alla linea 200", "-3_"},         // no record number below 1
    };
    for (const auto& c : cases) {
        Session failed(c.keys);
        failed.Run();
        EXPECT_EQ(failed.At(25, 4, int(c.message.size()) + 1), c.message + " ");
        Session after(c.keys + "{Enter}");
        after.Run();
        EXPECT_EQ(after.Title(), " dati preliminari ");
        EXPECT_EQ(after.At(25, 4, 18), " <ESC> per uscire ");
        EXPECT_EQ(after.At(4, 58, 20), std::string(20, ' '));
        EXPECT_EQ(after.At(4, 37, 3), c.code) << c.keys;
    }
}

TEST(ReflexProgram, MovingMassVariation) {
    struct {
        std::string keys;
        std::string title;
        std::string MS, MA;  // the driver panel
    } cases[] = {
        {"3{Enter}0{Enter}", " varianti reflex ", "20.00", " 0.00"},   // 0 g changes nothing
        {"3{Enter}20{Enter}", " variazione MS ", "20.00", " 0.00"},    // the whole mass: asked again
        {"3{Enter}10{Enter}", " variazione MS ", "30.00", "10.00"},
        {"3{Enter}-5{Enter}", " variazione MS ", "15.00", "-5.00"},
        {"3{Enter}10{Enter}{Enter}{Enter}{Enter}", " menu principale ", "", ""},  // the design is gone
    };
    for (const auto& c : cases) {
        Session s(kB4 + c.keys);
        s.Run();
        EXPECT_EQ(s.Title(), c.title) << c.keys;
        if (c.MS.empty()) continue;
        if (c.title == " variazione MS ") {
            EXPECT_EQ(s.At(8, 2, 37), "MASSA EQUIP. MOBILE   (g)  MS = " + c.MS) << c.keys;
            EXPECT_EQ(s.At(9, 2, 37), "MASSA AGGIUNTA        (g)  MA = " + c.MA) << c.keys;
        }
    }
    // Taking away the whole mass leaves no cone to move: a division by zero
    // that the trap reports, and the first screen.
    Session none(kB4 + "3{Enter}-20{Enter}");
    none.Run();
    EXPECT_EQ(none.At(25, 4, 25), "errore 11 alla linea 600 ");

    // After an accepted mass the inputs are asked again under the new panel.
    Session s(kB4 + "3{Enter}10{Enter}");
    s.Run();
    EXPECT_EQ(s.At(14, 2, 30), "POT. INSTALL.   (W/8 ohm) PI =");
    EXPECT_EQ(s.At(16, 20, 40), "RESIST. AGGIUNTIVA   (ohm) RA =   0.00  ");
}

TEST(ReflexProgram, StoredGraph) {
    Session none(kB4 + "5{Enter}");
    none.Run();
    EXPECT_EQ(none.t.Beeps(), 1);
    EXPECT_EQ(none.Title(), " varianti reflex ");
    EXPECT_EQ(none.t.graphics.enters, 0);

    // The graph is kept (the picture file) and shown again unchanged, also
    // after the design has changed.
    Session s(kB4 + "4{Enter}4{Enter}x1{Enter}4{Enter}{Enter}{Enter}{Enter}5{Enter}x");
    s.Run();
    EXPECT_EQ(s.Title(), " varianti reflex ");
    ASSERT_EQ(s.t.graphics.kept.size(), 1u);
    EXPECT_EQ(s.t.graphics.enters, 2);
    EXPECT_EQ(s.t.graphics.leaves, 2);
    EXPECT_EQ(std::memcmp(s.t.graphics.shown.bits, s.t.graphics.kept[0].bits, sizeof s.t.graphics.shown.bits), 0);
}

}  // namespace
}  // namespace tvk
