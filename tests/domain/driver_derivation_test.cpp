// The driver examples to the last bit: the reference woofer completed by
// every route, the added mass, the bench measurements and the data-sheet
// completions.
#include <gtest/gtest.h>

#include "domain/bench_derivation.h"
#include "domain/data_sheet_derivation.h"
#include "domain/driver_model.h"
#include "tests/domain/pinned.h"
#include "tests/support/reference_drivers.h"

namespace tvk {
namespace {

// Passed as the last argument of the derivations, which would report it in a Failure; these
// examples use inputs meant to succeed.
constexpr int kPlace = 3;
const float kPi = ComputePi();

// The area step has to come first, because the force-factor step works on a driver whose SD, MSKG,
// CMS and VAS are already filled in. For the reference woofer BL squared is 2 * pi * 40 * 0.025 *
// 6 / 0.5 = 75.4, which gives 8.683.
Driver Completed(Driver d) {
    return DeriveForceFactorSensitivity(DeriveAreaComplianceVolume(d, kPi, kPlace), kPi, kPlace);
}

TEST(DriverModelExample, CompletedFromMassAndQes) {
    const Driver d = Completed(reference::Woofer200());
    ExpectPinned({
        {"SD", d.SD, 0x1.015bfap-5f, "0.031416"},
        {"MSKG", d.MSKG, 0x1.99999ap-6f, "0.025"},
        {"CMS", d.CMS, 0x1.443a4ep-1f, "0.63326"},
        {"VAS", d.VAS, 0x1.5d1758p+6f, "87.27"},
        {"BL", d.BL, 0x1.15dce6p+3f, "8.6832"},
        {"P283", d.P283, 0x1.eee0a6p-1f, "0.96656"},
        {"SPL", d.SPL, 0x1.76bc5cp+6f, "93.684"},
    });
}

// Each route from the quantity as the example prints it; the printed
// figure is rounded, so the routes give the results to four or five
// digits.
TEST(DriverModelExample, EveryRouteFromThePrintedQuantity) {
    Driver volume = reference::Woofer200();
    // Mass comes first in the precedence, so MS must be 0 before VAS can be the starting quantity.
    // CMS follows from VAS and SD, then MS from CMS and FS: 1 / ((2 * pi * 40)^2 * 0.00063326) =
    // 0.025 kg, or 25 g.
    volume.MS = 0;
    volume.VAS = 87.27f;
    volume = DeriveAreaComplianceVolume(volume, kPi, kPlace);
    Driver compliance = reference::Woofer200();
    compliance.MS = 0;
    compliance.CMS = 0.63326f;
    compliance = DeriveAreaComplianceVolume(compliance, kPi, kPlace);
    Driver force = DeriveAreaComplianceVolume(reference::Woofer200(), kPi, kPlace);
    // QES outranks BL and SPL; left at 0.5 it would decide the result and the typed BL would be
    // overwritten.
    force.QES = 0;
    force.BL = 8.6832f;
    force = DeriveForceFactorSensitivity(force, kPi, kPlace);
    Driver level = DeriveAreaComplianceVolume(reference::Woofer200(), kPi, kPlace);
    level.QES = 0;
    // The level is turned back into a pressure through SPL = 20 * log10(P283 / 0.00002), so 93.684
    // means a P283 of 0.96656, from which BL and QES are recovered.
    level.SPL = 93.684f;
    level = DeriveForceFactorSensitivity(level, kPi, kPlace);
    ExpectPinned({
        {"volume route CMS", volume.CMS, 0x1.4437a6p-1f, "0.6332"},
        {"volume route MS", volume.MS, 0x1.900348p+4f, "25.0"},
        {"compliance route VAS", compliance.VAS, 0x1.5d17b8p+6f, "87.27"},
        {"compliance route MS", compliance.MS, 0x1.8fff92p+4f, "25.0"},
        {"force-factor route QES", force.QES, 0x1.00003ep-1f, "0.5"},
        {"force-factor route SPL", force.SPL, 0x1.76bc5ap+6f, "93.684"},
        {"level route BL", level.BL, 0x1.15dd3ap+3f, "8.683"},
        {"level route QES", level.QES, 0x1.fffecep-2f, "0.5"},
    });
}

TEST(DriverModelExample, AddedMassOf10g) {
    Driver d = Completed(reference::Woofer200());
    d.QMS = 4;
    d.MAStep = 10;
    // MS goes from 25 to 35 g, so FS falls to 40 * sqrt(25 / 35) = 33.806 while QMS and QES grow
    // by sqrt(35 / 25). BL stays the same because FS * MS / QES is 2000 before and after.
    d = ApplyAddedMass(d, kPi, kPlace);
    // The total Q is cleared rather than worked out again, so the caller must combine the new QMS
    // and QES, as the last pinned row does.
    EXPECT_EQ(d.QTS, 0.0f);
    const float MA = d.MA;
    d = DeriveForceFactorSensitivityQesRoute(d, kPi, kPlace);
    ExpectPinned({
        {"MS", d.MS, 0x1.18p+5f, "35"},
        {"MA", MA, 0x1.4p+3f, "10"},
        {"FS", d.FS, 0x1.0e730ap+5f, "33.806"},
        {"QMS", d.QMS, 0x1.2ee73ep+2f, "4.7329"},
        {"QES", d.QES, 0x1.2ee73ep-1f, "0.59161"},
        {"BL, the same", d.BL, 0x1.15dce6p+3f, "8.6832"},
        {"QTS", QtsFromQmsQes(d.QMS, d.QES, kPlace), 0x1.0d3f54p-1f, "0.52587"},
    });
}

TEST(DriverModelExample, QRelations) {
    ExpectPinned({
        {"QTS from QMS 2 and QES 0.5", QtsFromQmsQes(2, 0.5f, kPlace), 0x1.99999ap-2f, "0.4"},
        {"QES from QTS 0.4 and QMS 2", QesFromQtsQms(0.4f, 2, kPlace), 0x1p-1f, "0.5"},
        {"QMS from QTS 0.4 and QES 0.5", QmsFromQtsQes(0.4f, 0.5f, kPlace), 0x1p+1f, "2.0"},
    });
}

// RE 6, FS 40, ZM 40; F1 30, F2 53; MA 10, FM 33; DE 200.
TEST(BenchExample, ImpedanceAddedMassAndDiameter) {
    // The half-power impedance is sqrt(40 * 6) = 15.49. QMS is then 40 / (53 - 30) * sqrt(40 / 6)
    // = 4.490, and QES is 4.490 * 6 / (40 - 6) = 0.792.
    const float Z12 = HalfPowerImpedance(40, 6, kPlace);
    const BenchQFactors q = QFactorsFromImpedance(6, 40, 40, Z12, 30, 53, kPlace);
    // The drop from 40 to 33 Hz under 10 g gives the moving mass: 10 / ((40 / 33)^2 - 1) = 21.31
    // g.
    const AddedMassTest t = ComplianceAndMassFromAddedMass(6, 40, q.QES, 10, 33, kPi, kPlace);
    Driver d;
    d.RE = 6, d.FS = 40, d.QMS = q.QMS, d.QES = q.QES, d.QTS = q.QTS, d.MA = 10, d.DE = 200;
    d.CMS = t.CMS, d.MS = t.MS, d.MSKG = t.MSKG, d.BL = t.BL;
    // The bench results hold no area, so SD is set here before the level is worked out; VAS comes
    // only with Completed below.
    d.SD = PistonArea(d.DE, kPi, kPlace);
    d = DeriveForceFactorSensitivityQesRoute(d, kPi, kPlace);
    const Driver saved = Completed(d);
    ExpectPinned({
        {"Z(1/2)", Z12, 0x1.efbdecp+3f, "15.49"},
        {"QMS", q.QMS, 0x1.1f62f6p+2f, "4.490"},
        {"QES", q.QES, 0x1.95b8e4p-1f, "0.792"},
        {"QTS", q.QTS, 0x1.58dd28p-1f, "0.674"},
        {"CMS", t.CMS, 0x1.7c599p-1f, "0.743"},
        {"MS", t.MS, 0x1.54fa7cp+4f, "21.31"},
        {"BL", t.BL, 0x1.97914ap+2f, "6.37"},
        {"SPL", d.SPL, 0x1.718274p+6f, "92.38"},
        {"VAS at save", saved.VAS, 0x1.99845ap+6f, "102.4"},
    });
    EXPECT_EQ(d.BL, t.BL);  // the QES route gives the same force factor
    EXPECT_EQ(t.MSKG, t.MS / 1000);
}

TEST(DataSheetExample, ResistanceComplianceAndForceFactorFromTheirMeasurements) {
    Driver weighed = reference::Woofer200();
    weighed.MS = 0;
    weighed.QES = 0;
    // A 100 g weight pulls with 0.98 N, so a 0.62 mm shift is 0.62 / 0.98 = 0.633 mm/N. MS was
    // cleared above so that this compliance, not the mass, starts the derivation.
    weighed.CMS = ComplianceFromWeight(0.62f, 100, kPlace);
    weighed = DeriveAreaComplianceVolume(weighed, kPi, kPlace);
    ExpectPinned({
        {"RE from ZN 8", CoilResistanceFromNominal(8, kPlace), 0x1.8p+2f, "6"},
        {"CMS from PA 100 and XC 0.62", weighed.CMS, 0x1.43eb1ap-1f, "0.633"},
        {"MS from that CMS", weighed.MS, 0x1.9061dp+4f, "25.0"},
        {"BL from PO 200 and V 2", ForceFactorFromBalance(200, 2, 6, kPlace), 0x1.7851ecp+2f, "5.88"},
    });
}

// QTS 0.4 known; BL 8.68 or SPL 93.684 typed: QMS follows and the save
// derives QES (and BL) again.
TEST(DataSheetExample, CompletionsWithTheTotalQKnown) {
    Driver force = DeriveAreaComplianceVolume(reference::Woofer200(), kPi, kPlace);
    force.QES = 0;
    force.QTS = 0.4f;
    force.BL = 8.68f;
    // BL 8.68 gives a QES of about 0.50037, and QMS = 0.4 * 0.50037 / 0.10037 = 1.994. The small
    // difference QES - QTS magnifies the rounding of the typed BL.
    force = ForceFactorCompletion(force, kPi, kPlace);
    Driver level = reference::Woofer200();
    level.QES = 0;
    level.QTS = 0.4f;
    level.SPL = 93.684f;
    level = SensitivityCompletion(level, kPi, kPlace);
    ExpectPinned({
        {"QMS from BL", force.QMS, 0x1.fe7cfep+0f, "1.994"},
        {"QMS from SPL", level.QMS, 0x1.000268p+1f, "2.0"},
        {"P283 from SPL", level.P283, 0x1.eee13cp-1f, "0.96656"},
    });
    // The QES found on the way to QMS is not stored. A non-zero QES would outrank the typed BL or
    // SPL in the later derivation.
    EXPECT_EQ(force.QES, 0.0f);
    EXPECT_EQ(force.BL, 8.68f);
    EXPECT_EQ(level.QES, 0.0f);
    EXPECT_EQ(level.BL, 0.0f);
}

}  // namespace
}  // namespace tvk
