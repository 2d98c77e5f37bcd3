// Insertion from data-sheet values: the branches of the sequence, the two
// tie flags, and what the save derives by the path taken.
#include <gtest/gtest.h>

#include "tests/tvkarch/arch_fixture.h"

namespace tvk::test {
namespace {

// Job 1, option 2, code 7, model; then DE 200 and FS 40.
const std::string kOpenSheet = "1{Enter}2{Enter}7{Enter}SHEET{Enter}200{Enter}40{Enter}";
const std::string kSave = "s{Enter}s{Enter}{Esc}0{Enter}";

struct Expect {
    float DriverRecord::*field;
    float value;
    float tolerance;
};

struct PathCase {
    const char* name;
    std::string keys;  // from RE on, up to the closing question
    std::vector<Expect> stored;
};

// The reference driver of the driver model: DE 200, FS 40, MS 25, RE 6,
// QES 0.5 gives CMS 0.63326, VAS 87.27, BL 8.6832, SPL 93.684.
const std::vector<PathCase> kPaths = {
    {"mass, QTS and QMS typed",
     "6{Enter}25{Enter}.4{Enter}2{Enter}",
     {{&DriverRecord::QES, 0.5f, 1e-5f},
      {&DriverRecord::QTS, 0.4f, 0},
      {&DriverRecord::CMS, 0.63326f, 5e-5f},
      {&DriverRecord::VAS, 87.27f, 0.01f},
      {&DriverRecord::BL, 8.6832f, 5e-4f},
      {&DriverRecord::SPL, 93.684f, 5e-3f}}},
    {"nominal impedance gives RE",
     "0{Enter}8{Enter}25{Enter}.4{Enter}2{Enter}",
     {{&DriverRecord::RE, 6, 0}, {&DriverRecord::BL, 8.6832f, 5e-4f}}},
    {"volume route",
     "6{Enter}0{Enter}87.27{Enter}.4{Enter}2{Enter}",
     {{&DriverRecord::MS, 25.0f, 0.005f}, {&DriverRecord::CMS, 0.633f, 5e-4f}, {&DriverRecord::VAS, 87.27f, 0.01f}}},
    {"compliance route",
     "6{Enter}0{Enter}0{Enter}.63326{Enter}.4{Enter}2{Enter}",
     {{&DriverRecord::MS, 25.0f, 0.005f}, {&DriverRecord::VAS, 87.27f, 0.01f}, {&DriverRecord::PA, 0, 0}}},
    {"static compliance from PA and XC",
     "6{Enter}0{Enter}0{Enter}0{Enter}100{Enter}.62{Enter}.4{Enter}2{Enter}",
     {{&DriverRecord::CMS, 0.633f, 5e-4f}, {&DriverRecord::PA, 100, 0}, {&DriverRecord::XC, 0.62f, 0}}},
    {"QTS and QES typed, QMS out of range falls back to 5",
     "6{Enter}25{Enter}.5{Enter}0{Enter}.4{Enter}",
     {{&DriverRecord::QMS, 5, 0}, {&DriverRecord::QES, 0.4f, 0}, {&DriverRecord::QTS, 0.5f, 0}}},
    {"QMS and QES typed, QTS derived",
     "6{Enter}25{Enter}0{Enter}2{Enter}.5{Enter}",
     {{&DriverRecord::QTS, 0.4f, 1e-6f}}},
    {"force factor typed with QTS known",
     "6{Enter}25{Enter}.4{Enter}0{Enter}0{Enter}8.6832{Enter}",
     {{&DriverRecord::BL, 8.6832f, 0}, {&DriverRecord::QES, 0.5f, 5e-5f}, {&DriverRecord::QMS, 2.0f, 1e-3f},
      {&DriverRecord::SPL, 93.684f, 5e-3f}}},
    {"force factor typed, QTS derived",
     "6{Enter}25{Enter}0{Enter}2{Enter}0{Enter}8.6832{Enter}",
     {{&DriverRecord::QES, 0.5f, 5e-5f}, {&DriverRecord::QTS, 0.4f, 5e-5f}}},
    {"PO and V with QTS known",
     "6{Enter}25{Enter}.4{Enter}0{Enter}0{Enter}0{Enter}200{Enter}2{Enter}",
     {{&DriverRecord::BL, 5.88f, 1e-5f}, {&DriverRecord::PO, 200, 0}, {&DriverRecord::V, 2, 0}}},
    {"PO and V, QTS derived",
     "6{Enter}25{Enter}0{Enter}2{Enter}0{Enter}0{Enter}200{Enter}2{Enter}",
     {{&DriverRecord::BL, 5.88f, 1e-4f}, {&DriverRecord::QMS, 2, 0}}},
    {"sensitivity with QTS known",
     "6{Enter}25{Enter}.4{Enter}0{Enter}0{Enter}0{Enter}0{Enter}93.684{Enter}",
     {{&DriverRecord::BL, 8.6832f, 5e-3f}, {&DriverRecord::QES, 0.5f, 5e-4f}, {&DriverRecord::QMS, 2.0f, 1e-2f},
      {&DriverRecord::QTS, 0.4f, 0}}},
    {"sensitivity, QTS derived",
     "6{Enter}25{Enter}0{Enter}2{Enter}0{Enter}0{Enter}0{Enter}93.684{Enter}",
     {{&DriverRecord::QES, 0.5f, 5e-4f}, {&DriverRecord::QTS, 0.4f, 5e-4f}}},
};

TEST(SheetForm, EachPathSavesTheDerivedDriver) {
    for (const PathCase& c : kPaths) {
        TestPlatform t(kOpenSheet + c.keys + kSave);
        EmptyArchive(t.archive, 10);
        Snapshots shots(t);
        ASSERT_EQ(RunArch(t), "handover TVKMENU") << c.name;
        // The closing question comes right after the last value: two waits, "s" and Enter.
        EXPECT_EQ(shots.Count("confermi (s/n) :"), 2) << c.name;
        const DriverRecord r = Stored(t.archive, 7);
        EXPECT_EQ(r.code, 7) << c.name;
        EXPECT_EQ(r.model, "SHEET               ") << c.name;
        EXPECT_FLOAT_EQ(r.DE, 200) << c.name;
        for (const Expect& e : c.stored) EXPECT_NEAR(r.*e.field, e.value, e.tolerance) << c.name;
        EXPECT_EQ(t.Beeps(), 0) << c.name;
    }
}

// What the form shows on the way, and the loops that send the sequence back.
TEST(SheetForm, NominalImpedanceBranch) {
    // RE 0 and ZN 0: back to RE without a beep; RE 0 and ZN 8: RE 6, both shown.
    TestPlatform t(kOpenSheet + "0{Enter}0{Enter}0{Enter}8{Enter}");
    EmptyArchive(t.archive, 10);
    RunArch(t);
    EXPECT_EQ(t.Beeps(), 0);
    EXPECT_EQ(At(t, 8, 34, 6), "  6.00");
    EXPECT_EQ(At(t, 8, 73, 6), "  8.00");
    EXPECT_EQ(t.console.model().row, 10);  // MS is next

    // A later non-zero RE resets ZN.
    TestPlatform u(kOpenSheet + "0{Enter}8{Enter}{Up}5{Enter}");
    EmptyArchive(u.archive, 10);
    RunArch(u);
    EXPECT_EQ(At(u, 8, 34, 6), "  5.00");
    EXPECT_EQ(At(u, 8, 73, 6), "  0.00");
}

TEST(SheetForm, GivenMassShowsZerosForVolumeAndCompliance) {
    TestPlatform t(kOpenSheet + "6{Enter}25{Enter}");
    EmptyArchive(t.archive, 10);
    RunArch(t);
    EXPECT_EQ(At(t, 11, 34, 6), "   0.0");
    EXPECT_EQ(At(t, 13, 34, 6), " 0.000");
    EXPECT_EQ(At(t, 13, 73, 6), "  0.00");
    EXPECT_EQ(At(t, 14, 73, 6), "  0.00");
    EXPECT_EQ(t.console.model().row, 16);  // straight to QTS
}

TEST(SheetForm, RefusalsAndLoops) {
    struct Case {
        const char* name;
        std::string keys;
        int beeps;
        int row;  // the field open at the end
    };
    const std::vector<Case> cases = {
        {"DE 0", "1{Enter}2{Enter}7{Enter}X{Enter}0{Enter}", 1, 5},
        {"FS 0", "1{Enter}2{Enter}7{Enter}X{Enter}200{Enter}0{Enter}", 1, 6},
        {"QMS equal to QTS", kOpenSheet + "6{Enter}25{Enter}.4{Enter}.4{Enter}", 1, 17},
        {"QTS and QMS 0", kOpenSheet + "6{Enter}25{Enter}0{Enter}0{Enter}", 1, 16},
        {"QES equal to QTS", kOpenSheet + "6{Enter}25{Enter}.4{Enter}0{Enter}.4{Enter}", 1, 18},
        {"PA 0", kOpenSheet + "6{Enter}0{Enter}0{Enter}0{Enter}0{Enter}", 1, 13},
        {"XC 0", kOpenSheet + "6{Enter}0{Enter}0{Enter}0{Enter}100{Enter}0{Enter}", 1, 14},
        {"V 0 goes on to SPL", kOpenSheet + "6{Enter}25{Enter}.4{Enter}0{Enter}0{Enter}0{Enter}200{Enter}0{Enter}", 1,
         23},
        {"BL 0 and PO 0 go to SPL, SPL 0 back to QES",
         kOpenSheet + "6{Enter}25{Enter}.4{Enter}0{Enter}0{Enter}0{Enter}0{Enter}0{Enter}", 0, 18},
        {"up from SPL goes to BL",
         kOpenSheet + "6{Enter}25{Enter}.4{Enter}0{Enter}0{Enter}0{Enter}0{Enter}{Up}", 0, 20},
    };
    for (const Case& c : cases) {
        TestPlatform t(c.keys);
        EmptyArchive(t.archive, 10);
        EXPECT_EQ(RunArch(t), "keys exhausted") << c.name;
        EXPECT_EQ(t.Beeps(), c.beeps) << c.name;
        EXPECT_EQ(t.console.model().row, c.row) << c.name;
    }
}

// BL 0 then PO 0: V and BL are written as zeros on the way to SPL.
TEST(SheetForm, NoForceFactorWritesZeros) {
    TestPlatform t(kOpenSheet + "6{Enter}25{Enter}.4{Enter}0{Enter}0{Enter}0{Enter}0{Enter}");
    EmptyArchive(t.archive, 10);
    RunArch(t);
    EXPECT_EQ(At(t, 20, 34, 6), "  0.00");
    EXPECT_EQ(At(t, 21, 73, 6), "  0.00");
    EXPECT_EQ(t.console.model().row, 23);
}

// The compliance stays tied to PA and XC while its field is left as it
// showed; a different value unties it and clears the measurement.
TEST(SheetForm, ComplianceTieFlag) {
    const std::string measured = kOpenSheet + "6{Enter}0{Enter}0{Enter}0{Enter}100{Enter}.62{Enter}";
    // Back from QTS to MS, MS and VAS set to 0, CMS left unchanged: PA again.
    TestPlatform t(measured + "{Up}0{Enter}0{Enter}{Enter}");
    EmptyArchive(t.archive, 10);
    RunArch(t);
    EXPECT_EQ(t.console.model().row, 13);
    EXPECT_EQ(t.console.model().col, 73);

    // The same with a new compliance: PA and XC become 0, on to QTS.
    TestPlatform u(measured + "{Up}0{Enter}0{Enter}0.7{Enter}");
    EmptyArchive(u.archive, 10);
    RunArch(u);
    EXPECT_EQ(u.console.model().row, 16);
    EXPECT_EQ(At(u, 13, 73, 6), "  0.00");
    EXPECT_EQ(At(u, 14, 73, 6), "  0.00");
    EXPECT_EQ(At(u, 13, 34, 6), " 0.700");
}

// After a driver saved from PO and V (the flag at 1), a BL typed on the
// next record unties it.  (Whether the flag itself outlives the record is
// seen only on a stored driver: TieFlagsCarryOverIntoAModification.)
TEST(SheetForm, ForceFactorTieFlagCarriesOver) {
    const std::string po_v = "6{Enter}25{Enter}.4{Enter}0{Enter}0{Enter}0{Enter}200{Enter}2{Enter}";
    TestPlatform t(kOpenSheet + po_v + "s{Enter}s{Enter}" +
                   "8{Enter}NEXT{Enter}200{Enter}40{Enter}6{Enter}25{Enter}.4{Enter}0{Enter}0{Enter}8{Enter}");
    EmptyArchive(t.archive, 10);
    RunArch(t);
    // BL 8 typed over 0 with the flag set: untied, PO, V and SPL cleared,
    // straight to the closing question.
    EXPECT_NE(t.RowBytes(25).find("confermi (s/n) :"), std::string::npos);
    EXPECT_EQ(At(t, 20, 73, 6), "  0.00");
}

// The tie flags live for the whole run, so they decide what a field left
// unchanged on a stored driver means.  Each modification leaves the values
// it loads unchanged up to the field of the flag: with the flag 0 (as at
// start-up) the stored value unties the measurement; with the flag left at 1
// by an earlier insertion from the measurement, the same keys go on to ask
// the measurement.
TEST(SheetForm, TieFlagsCarryOverIntoAModification) {
    struct Case {
        const char* name;
        std::string earlier;  // an insertion that sets the flag to 1, or nothing
        std::string to_field;  // from the modification's model field up to the flag's field, left unchanged
        int row, column;       // the field open at the end
    };
    // BL: DE, FS, RE, MS and QTS unchanged, QMS and QES 0, BL unchanged.
    const std::string to_bl = "{Enter}{Enter}{Enter}{Enter}{Enter}0{Enter}0{Enter}{Enter}";
    // CMS: DE, FS, RE unchanged, MS and VAS 0, CMS unchanged.
    const std::string to_cms = "{Enter}{Enter}{Enter}0{Enter}0{Enter}{Enter}";
    // The earlier insertions save and go back to the main menu.
    const std::string saved = "s{Enter}s{Enter}{Esc}";
    const std::string by_po_v = kOpenSheet + "6{Enter}25{Enter}.4{Enter}0{Enter}0{Enter}0{Enter}200{Enter}2{Enter}" + saved;
    const std::string by_pa_xc =
        kOpenSheet + "6{Enter}0{Enter}0{Enter}0{Enter}100{Enter}.62{Enter}.4{Enter}2{Enter}" + saved;
    const std::vector<Case> cases = {
        {"BL, flag 0: untied, on to the closing question", "", to_bl, 25, 21},
        {"BL, flag 1 from PO and V: PO asked", by_po_v, to_bl, 20, 73},
        {"CMS, flag 0: untied, on to QTS", "", to_cms, 16, 34},
        {"CMS, flag 1 from PA and XC: PA asked", by_pa_xc, to_cms, 13, 73},
    };
    for (const Case& c : cases) {
        TestPlatform t(c.earlier + "2{Enter}12{Enter}{Enter}" + c.to_field);
        EmptyArchive(t.archive, 20);
        DriverRecord stored = MakeDriver(12, "STORED 12");
        stored.PA = 50;
        stored.XC = 0.3f;
        Store(t.archive, stored);
        EXPECT_EQ(RunArch(t), "keys exhausted") << c.name;
        EXPECT_EQ(t.Beeps(), 0) << c.name;
        EXPECT_EQ(t.console.model().row, c.row) << c.name;
        EXPECT_EQ(t.console.model().col, c.column) << c.name;
        if (c.row == 25) {
            // Untied: PO, V and SPL written as 0; the closing question stands.
            EXPECT_NE(t.RowBytes(25).find("confermi (s/n) :"), std::string::npos) << c.name;
            EXPECT_EQ(At(t, 23, 34, 6), "  0.00") << c.name;
        }
        if (c.row == 20) {
            EXPECT_EQ(At(t, 23, 34, 6), " 93.68") << c.name;  // SPL as stored
        }
        if (c.row == 16) {
            EXPECT_EQ(At(t, 13, 73, 6), "  0.00") << c.name;  // PA and XC cleared
            EXPECT_EQ(At(t, 14, 73, 6), "  0.00") << c.name;
        }
        if (c.row == 13) {
            EXPECT_EQ(At(t, 13, 73, 6), "50____") << c.name;  // PA from its stored value
        }
    }
}

// After "n" at the save question the form keeps the derived mass: VAS and
// CMS are skipped unless MS is set to 0 again.
TEST(SheetForm, NoAtSaveKeepsTheDerivedMass) {
    TestPlatform t(kOpenSheet + "6{Enter}0{Enter}87.27{Enter}.4{Enter}2{Enter}s{Enter}n{Enter}" +
                   "8{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}");
    EmptyArchive(t.archive, 10);
    Snapshots shots(t);
    RunArch(t);
    EXPECT_EQ(t.archive.writes, 0);
    const auto& reopened = shots.Last(" <ESC> per uscire ");
    EXPECT_EQ(reopened.At(10, 34, 6), " 25.00");
    EXPECT_EQ(reopened.At(13, 34, 6), " 0.633");
    EXPECT_EQ(t.console.model().row, 16);  // from MS straight to QTS
}

}  // namespace
}  // namespace tvk::test
