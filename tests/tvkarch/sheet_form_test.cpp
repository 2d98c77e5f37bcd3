// Insertion from data-sheet values: the branches of the sequence, the two
// tie flags, and what the save derives by the path taken.
#include <gtest/gtest.h>

#include "tests/tvkarch/arch_fixture.h"
#include "tests/tvkarch/sheet_cases.h"

namespace tvk::test {
namespace {

using sheet::kOpen;
using sheet::kSave;

TEST(SheetForm, EachPathSavesTheDerivedDriver) {
    for (const sheet::Path& c : sheet::kPaths) {
        SCOPED_TRACE(c.name);
        TestPlatform t(kOpen + c.keys + kSave);
        EmptyArchive(t.archive, 10);
        Snapshots shots(t);
        ASSERT_EQ(RunArch(t), "handover TVKMENU");
        // The closing question comes right after the last value: two waits, "s" and Enter.
        EXPECT_EQ(shots.Count("confermi (s/n) :"), 2);
        const DriverRecord r = Stored(t.archive, 7);
        EXPECT_EQ(r.code, 7);
        EXPECT_EQ(r.model, "SHEET               ");
        EXPECT_FLOAT_EQ(r.DE, 200);
        for (const sheet::Expect& e : c.stored) EXPECT_NEAR(r.*e.field, e.value, e.tolerance);
        EXPECT_EQ(t.Beeps(), c.beeps);
    }
}

// A value the entry does not go on with: a beep and the same field again,
// or back to an earlier field; a failed computation reaches the trap.
TEST(SheetForm, HeldValuesBeepOrGoBack) {
    for (const sheet::Held& c : sheet::kHeld) {
        SCOPED_TRACE(c.name);
        TestPlatform t(sheet::kOpenAtDE + c.keys);
        EmptyArchive(t.archive, 10);
        Snapshots shots(t);
        EXPECT_EQ(RunArch(t), "keys exhausted");
        EXPECT_EQ(t.archive.writes, 0);
        if (!c.trapped.empty()) {
            EXPECT_EQ(shots.First("errore").At(25, 4, int(c.trapped.size())), c.trapped);
            continue;
        }
        EXPECT_EQ(shots.Count("errore"), 0);
        EXPECT_EQ(t.Beeps(), c.beeps);
        EXPECT_EQ(t.console.model().row, c.row);
    }
}

// A computation that fails in a step leaves on screen what the step wrote
// before it: the level written in its pattern while the error is shown.
TEST(SheetForm, AFailedStepShowsWhatItWrote) {
    TestPlatform t(kOpen + "6{Enter}25{Enter}.4{Enter}0{Enter}0{Enter}0{Enter}0{Enter}1000{Enter}");
    EmptyArchive(t.archive, 10);
    Snapshots shots(t);
    RunArch(t);
    const auto& trapped = shots.First("errore");
    EXPECT_EQ(trapped.At(25, 4, 27), "errore  6 alla linea  550  ");
    EXPECT_EQ(trapped.At(23, 34, 7), "%1000.0");  // written, not the field being edited
}

// What the form shows on the way, and the loops that send the sequence back.
TEST(SheetForm, NominalImpedanceBranch) {
    // RE 0 and ZN 0: back to RE without a beep; RE 0 and ZN 8: RE 6, both shown.
    TestPlatform t(kOpen + "0{Enter}0{Enter}0{Enter}8{Enter}");
    EmptyArchive(t.archive, 10);
    RunArch(t);
    EXPECT_EQ(t.Beeps(), 0);
    EXPECT_EQ(At(t, 8, 34, 6), "  6.00");
    EXPECT_EQ(At(t, 8, 73, 6), "  8.00");
    EXPECT_EQ(t.console.model().row, 10);  // MS is next

    // A later non-zero RE resets ZN.
    TestPlatform u(kOpen + "0{Enter}8{Enter}{Up}5{Enter}");
    EmptyArchive(u.archive, 10);
    RunArch(u);
    EXPECT_EQ(At(u, 8, 34, 6), "  5.00");
    EXPECT_EQ(At(u, 8, 73, 6), "  0.00");
}

TEST(SheetForm, GivenMassShowsZerosForVolumeAndCompliance) {
    TestPlatform t(kOpen + "6{Enter}25{Enter}");
    EmptyArchive(t.archive, 10);
    RunArch(t);
    EXPECT_EQ(At(t, 11, 34, 6), "   0.0");
    EXPECT_EQ(At(t, 13, 34, 6), " 0.000");
    EXPECT_EQ(At(t, 13, 73, 6), "  0.00");
    EXPECT_EQ(At(t, 14, 73, 6), "  0.00");
    EXPECT_EQ(t.console.model().row, 16);  // straight to QTS
}

// The up arrow from the level goes to the force factor, not to the field
// the sequence came from.
TEST(SheetForm, UpFromTheLevelGoesToTheForceFactor) {
    TestPlatform t(kOpen + "6{Enter}25{Enter}.4{Enter}0{Enter}0{Enter}0{Enter}0{Enter}{Up}");
    EmptyArchive(t.archive, 10);
    EXPECT_EQ(RunArch(t), "keys exhausted");
    EXPECT_EQ(t.console.model().row, 20);
    EXPECT_EQ(t.console.model().col, 34);
}

// BL 0 then PO 0: V and BL are written as zeros on the way to SPL.
TEST(SheetForm, NoForceFactorWritesZeros) {
    TestPlatform t(kOpen + "6{Enter}25{Enter}.4{Enter}0{Enter}0{Enter}0{Enter}0{Enter}");
    EmptyArchive(t.archive, 10);
    RunArch(t);
    EXPECT_EQ(At(t, 20, 34, 6), "  0.00");
    EXPECT_EQ(At(t, 21, 73, 6), "  0.00");
    EXPECT_EQ(t.console.model().row, 23);
}

// The compliance stays tied to PA and XC while its field is left as it
// showed; a different value unties it and clears the measurement.
TEST(SheetForm, ComplianceTieFlag) {
    const std::string measured = kOpen + "6{Enter}0{Enter}0{Enter}0{Enter}100{Enter}.62{Enter}";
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
    TestPlatform t(kOpen + po_v + "s{Enter}s{Enter}" +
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
    const std::string by_po_v = kOpen + "6{Enter}25{Enter}.4{Enter}0{Enter}0{Enter}0{Enter}200{Enter}2{Enter}" + saved;
    const std::string by_pa_xc =
        kOpen + "6{Enter}0{Enter}0{Enter}0{Enter}100{Enter}.62{Enter}.4{Enter}2{Enter}" + saved;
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
    TestPlatform t(kOpen + "6{Enter}0{Enter}87.27{Enter}.4{Enter}2{Enter}s{Enter}n{Enter}" +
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
