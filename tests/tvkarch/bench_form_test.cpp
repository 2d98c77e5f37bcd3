// Insertion from bench measurements: the readings, their refusals, the
// values derived as soon as their readings are complete, and the save.
#include <gtest/gtest.h>

#include "tests/tvkarch/arch_fixture.h"

namespace tvk::test {
namespace {

// Main menu job 1, option 1, code 5, model.
const std::string kOpenBench = "1{Enter}1{Enter}5{Enter}WOOFER 8{Enter}";
const std::string kReadings = "6{Enter}40{Enter}40{Enter}30{Enter}53{Enter}10{Enter}33{Enter}200{Enter}";
const std::string kLeave = "{Esc}0{Enter}";

TEST(BenchForm, WorkedValuesOnTheFormThePanelAndTheRecord) {
    TestPlatform t(kOpenBench + kReadings + "s{Enter}s{Enter}" + kLeave);
    EmptyArchive(t.archive, 10);
    Snapshots shots(t);
    EXPECT_EQ(RunArch(t), "handover TVKMENU");

    const auto& form = shots.First("confermi (s/n) :");
    struct Shown {
        int row, column;
        const char* text;
    };
    for (const Shown& s : std::vector<Shown>{{8, 68, " 15.49"},
                                             {12, 37, " 4.490"},
                                             {13, 37, " 0.792"},
                                             {14, 37, " 0.674"},
                                             {18, 37, " 0.743"},
                                             {19, 37, " 21.31"},
                                             {20, 37, "  6.37"},
                                             {22, 37, " 92.38"}})
        EXPECT_EQ(form.At(s.row, s.column, 6), s.text) << "row " << s.row;

    const auto& panel = shots.First("confermi caricamento (s/n) :");
    EXPECT_EQ(panel.At(10, 2, 37), "VOLUME EQUIV.       (dmc) VAS = 102.4");
    EXPECT_EQ(panel.At(4, 58, 20), "WOOFER 8            ");

    const DriverRecord r = Stored(t.archive, 5);
    EXPECT_EQ(r.code, 5);
    EXPECT_EQ(r.model, "WOOFER 8            ");
    EXPECT_FLOAT_EQ(r.RE, 6);
    EXPECT_FLOAT_EQ(r.FS, 40);
    EXPECT_FLOAT_EQ(r.MA, 10);
    EXPECT_FLOAT_EQ(r.DE, 200);
    EXPECT_NEAR(r.QMS, 4.490, 0.0005);
    EXPECT_NEAR(r.QES, 0.792, 0.0005);
    EXPECT_NEAR(r.QTS, 0.674, 0.0005);
    EXPECT_NEAR(r.CMS, 0.743, 0.0005);
    EXPECT_NEAR(r.MS, 21.31, 0.005);
    EXPECT_NEAR(r.BL, 6.37, 0.005);
    EXPECT_NEAR(r.SPL, 92.38, 0.005);
    EXPECT_NEAR(r.VAS, 102.4, 0.05);
    // Nothing of the static measurements: the bench form does not ask them.
    EXPECT_EQ(r.PA + r.XC + r.PO + r.V, 0);
    // The form starts over under the saved code, with a cleared driver.
    const auto& again = shots.Last(" <ESC> per uscire ");
    EXPECT_EQ(again.At(6, 37, 6), "  0.00");
    EXPECT_EQ(again.At(4, 37, 3), "5__");
}

// A reading that its test refuses beeps and is edited again from the
// refused value; the sequence does not move on.
TEST(BenchForm, RefusedReadingsAreAskedAgain) {
    struct Case {
        const char* name;
        std::string before;   // accepted readings
        std::string refused;  // the refused text
        int row;              // where the field is edited
    };
    const std::vector<Case> cases = {
        {"RE zero", "", "0", 6},
        {"FS zero", "6{Enter}", "0", 7},
        {"ZM equal to RE", "6{Enter}40{Enter}", "6", 8},
        {"F1 zero", "6{Enter}40{Enter}40{Enter}", "0", 9},
        {"F1 equal to FS", "6{Enter}40{Enter}40{Enter}", "40", 9},
        {"F2 equal to FS", "6{Enter}40{Enter}40{Enter}30{Enter}", "40", 10},
        {"F2 below FS", "6{Enter}40{Enter}40{Enter}30{Enter}", "39", 10},
        {"MA zero", "6{Enter}40{Enter}40{Enter}30{Enter}53{Enter}", "0", 16},
        {"FM equal to FS", "6{Enter}40{Enter}40{Enter}30{Enter}53{Enter}10{Enter}", "40", 17},
        {"DE zero", "6{Enter}40{Enter}40{Enter}30{Enter}53{Enter}10{Enter}33{Enter}", "0", 21},
    };
    for (const Case& c : cases) {
        TestPlatform t(kOpenBench + c.before + c.refused + "{Enter}");
        EmptyArchive(t.archive, 10);
        const int beeps_before_refusal = [&] {
            TestPlatform u(kOpenBench + c.before);
            EmptyArchive(u.archive, 10);
            RunArch(u);
            return u.Beeps();
        }();
        EXPECT_EQ(RunArch(t), "keys exhausted") << c.name;
        EXPECT_EQ(t.Beeps(), beeps_before_refusal + 1) << c.name;
        // The same field is open again, starting from the refused text.
        EXPECT_EQ(t.console.model().row, c.row) << c.name;
        std::string refused = c.refused;
        EXPECT_EQ(At(t, c.row, 37, int(refused.size())), refused) << c.name;
    }
}

TEST(BenchForm, ResistanceJustBelowThePeakIsAccepted) {
    TestPlatform t(kOpenBench + "6{Enter}40{Enter}6.01{Enter}");
    EmptyArchive(t.archive, 10);
    RunArch(t);
    EXPECT_EQ(At(t, 8, 37, 6), "  6.01");
    EXPECT_EQ(At(t, 8, 68, 6), "  6.00");  // sqrt(6.01 * 6)
    EXPECT_EQ(t.console.model().row, 9);   // on to F1
}

// The up arrow goes to the reading before, skipping the derived rows; the
// Q factors follow a changed F2 at once, the mass only at FM.
TEST(BenchForm, UpArrowAndRecomputation) {
    TestPlatform t(kOpenBench + "6{Enter}40{Enter}40{Enter}30{Enter}53{Enter}10{Enter}33{Enter}" +
                   "{Up}{Up}{Up}60{Enter}");
    EmptyArchive(t.archive, 10);
    Snapshots shots(t);
    RunArch(t);
    // After the third up arrow the F2 field is open (from DE: FM, MA, F2).
    EXPECT_EQ(t.console.model().row, 16);  // F2 accepted again, MA is next
    // k = 40 / 30: QMS = sqrt(40 / 6) * k.
    EXPECT_EQ(At(t, 12, 37, 6), " 3.443");
    EXPECT_EQ(At(t, 18, 37, 6), " 0.743");  // CMS as before
}

TEST(BenchForm, UpArrowFromResistanceReachesTheModelAndTheCode) {
    TestPlatform t(kOpenBench + "{Up}{Up}");
    EmptyArchive(t.archive, 10);
    Snapshots shots(t);
    RunArch(t);
    EXPECT_EQ(shots.shots.back().Row(25).find(" <ESC> per uscire "), 3u);
    EXPECT_EQ(t.console.model().row, 4);
    EXPECT_EQ(At(t, 4, 37, 3), "5__");  // the code field is open again
}

// "n" at the closing question goes back to the model with every value kept.
TEST(BenchForm, NoAtTheClosingQuestionKeepsTheReadings) {
    TestPlatform t(kOpenBench + kReadings + "n{Enter}{Enter}{Enter}{Enter}");
    EmptyArchive(t.archive, 10);
    RunArch(t);
    EXPECT_EQ(At(t, 6, 37, 6), "  6.00");
    EXPECT_EQ(At(t, 7, 37, 6), " 40.00");
    EXPECT_EQ(At(t, 8, 37, 6), "40____");  // ZM open again from its value
    EXPECT_EQ(t.archive.writes, 0);
}

// A negative resistance makes the half-power impedance a root of a negative
// number: the general failure, the program back at its start, nothing
// written.
TEST(BenchForm, NegativeResistanceIsAGeneralFailure) {
    TestPlatform t(kOpenBench + "-6{Enter}40{Enter}40{Enter}{Enter}");
    EmptyArchive(t.archive, 10);
    Snapshots shots(t);
    EXPECT_EQ(RunArch(t), "keys exhausted");
    EXPECT_EQ(shots.First("errore").Row(25).substr(3, 27), "errore  5 alla linea  400  ");
    EXPECT_EQ(t.archive.closes, 1);
    EXPECT_EQ(t.archive.opens, 2);
    EXPECT_EQ(t.archive.writes, 0);
    EXPECT_NE(t.RowBytes(2).find(" menu principale "), std::string::npos);
}

}  // namespace
}  // namespace tvk::test
