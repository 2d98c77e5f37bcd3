/*
 * Checks the driver calculations by their physical relations and by quoted decimals, not by exact
 * bits. Most tests start from a reference woofer, complete it in two steps (area, compliance and
 * volume first, then force factor and sensitivity) and change a few fields to steer the next
 * calculation. A quantity of 0 counts as not given, which is how a test selects a route. The last
 * test feeds in impossible values and expects a Failure with the right number and place, and a
 * driver left as it was before the call.
 */
#include "domain/driver_model.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "core/failure.h"
#include "tests/support/reference_drivers.h"

namespace tvk {
namespace {

const float kPi = ComputePi();

Driver Reference() { return reference::Woofer200(); }

// The reference driver completed: SD, MSKG, CMS, VAS, BL, P283 and SPL.
Driver Completed() {
    // The second step needs the results of the first, so the order is fixed. The result has both
    // given and derived fields filled, which lets later tests clear one field or run the second
    // step alone.
    Driver d = Reference();
    d = DeriveAreaComplianceVolume(d, kPi, 1);
    return DeriveForceFactorSensitivity(d, kPi, 2);
}

// Agreement with a value quoted to a number of decimals: within half a
// unit of the last quoted digit.
void ExpectQuoted(float actual, const char* quoted, const char* name) {
    // The tolerance comes from the text itself, so trailing zeros count: "25.00" has two decimals
    // and allows 0.005, while "25" would allow 0.5. The extra 1e-9 keeps a value on the exact
    // half-unit boundary from failing through rounding in the double arithmetic.
    const std::string q = quoted;
    const auto point = q.find('.');
    const int decimals = point == std::string::npos ? 0 : int(q.size() - point - 1);
    EXPECT_NEAR(actual, std::stod(q), 0.5 * std::pow(10.0, -decimals) + 1e-9) << name;
}

// The float nearest to pi; the other expected values depend on this rounding.
TEST(DriverModel, PiIsSinglePrecision) { EXPECT_EQ(kPi, 3.14159274f); }

TEST(DriverModel, ReferenceDriverCompletesFromMassAndQes) {
    const Driver d = Completed();
    ExpectQuoted(d.SD, "0.031416", "SD");
    ExpectQuoted(d.MSKG, "0.025", "MSKG");
    ExpectQuoted(d.CMS, "0.63326", "CMS");
    ExpectQuoted(d.VAS, "87.27", "VAS");
    ExpectQuoted(d.BL, "8.6832", "BL");
    ExpectQuoted(d.P283, "0.96656", "P283");
    ExpectQuoted(d.SPL, "93.684", "SPL");
}

// Every route gives back the reference values from the one quantity it
// starts from (taken from the completed reference driver, as stored); the
// first non-zero quantity of each precedence list wins.
TEST(DriverModel, RoutesAndPrecedence) {
    // Each row runs in three stages on a fresh reference driver: given sets or clears the starting
    // quantities, run derives, and check looks at the fields that had to be recovered.
    struct Case {
        const char* name;
        std::function<void(Driver&)> given;
        std::function<void(Driver&)> run;
        std::function<void(const Driver&)> check;
    };
    auto area = [](Driver& d) { d = DeriveAreaComplianceVolume(d, kPi, 1); };
    // Runs the area step first, since the reference driver has not been completed and the
    // force-factor step builds on that result.
    auto force = [](Driver& d) {
        d = DeriveAreaComplianceVolume(d, kPi, 1);
        d = DeriveForceFactorSensitivity(d, kPi, 2);
    };
    // Static, so that the lambdas below can read it without a capture. It holds unrounded values,
    // so a route starts from the stored VAS, CMS, BL or SPL and not from a printed figure.
    static const Driver ref = Completed();
    const Case cases[] = {
        {"volume route", [](Driver& d) { d.MS = 0, d.VAS = ref.VAS; }, area,
         [](const Driver& d) {
             ExpectQuoted(d.CMS, "0.63326", "CMS");
             ExpectQuoted(d.MS, "25.00", "MS");
             EXPECT_FLOAT_EQ(d.MSKG, d.MS / 1000);
         }},
        {"compliance route", [](Driver& d) { d.MS = 0, d.CMS = ref.CMS; }, area,
         [](const Driver& d) {
             ExpectQuoted(d.VAS, "87.27", "VAS");
             ExpectQuoted(d.MS, "25.00", "MS");
         }},
        {"mass wins over volume and compliance", [](Driver& d) { d.VAS = 10, d.CMS = 5; }, area,
         [](const Driver& d) {
             // The mass of 25 g gives the usual figures again, which shows that the planted CMS of
             // 5 and VAS of 10 were overwritten and not used.
             ExpectQuoted(d.CMS, "0.63326", "CMS");
             ExpectQuoted(d.VAS, "87.27", "VAS");
         }},
        {"force-factor route", [](Driver& d) { d.QES = 0, d.BL = ref.BL; }, force,
         [](const Driver& d) {
             ExpectQuoted(d.QES, "0.50000", "QES");
             ExpectQuoted(d.SPL, "93.684", "SPL");
         }},
        {"level route", [](Driver& d) { d.QES = 0, d.SPL = ref.SPL; }, force,
         [](const Driver& d) {
             ExpectQuoted(d.BL, "8.6832", "BL");
             ExpectQuoted(d.QES, "0.50000", "QES");
         }},
        {"QES wins over BL and level", [](Driver& d) { d.BL = 3, d.SPL = 80; }, force,
         [](const Driver& d) {
             // With QES still 0.5, the planted BL of 3 and SPL of 80 are replaced by the derived
             // values.
             ExpectQuoted(d.BL, "8.6832", "BL");
             ExpectQuoted(d.SPL, "93.684", "SPL");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver d = Reference();
        c.given(d);
        c.run(d);
        c.check(d);
    }
}

// The designers' form with MS in grams gives the full form's values.
TEST(DriverModel, ClosedBoxMassFormMatchesTheMassRoute) {
    Driver full = Reference(), close = Reference();
    close.VAS = 1;  // overwritten, whatever it held
    full = DeriveAreaComplianceVolume(full, kPi, 1);
    close = DeriveAreaComplianceVolumeFromMass(close, kPi, 1);
    // Area and mass in kilograms must match to the bit, while CMS and VAS may differ by a few
    // units in the last place, because the two forms may round differently.
    EXPECT_EQ(close.SD, full.SD);
    EXPECT_EQ(close.MSKG, full.MSKG);
    EXPECT_FLOAT_EQ(close.CMS, full.CMS);
    EXPECT_FLOAT_EQ(close.VAS, full.VAS);
}

// The designers take the QES route whatever BL and SPL hold.
TEST(DriverModel, QesRouteAloneIgnoresBlAndLevel) {
    // Starts from a completed driver because this route needs the area and compliance results;
    // only BL and SPL are then spoiled, and both must come back.
    Driver d = Completed();
    d.BL = 1;
    d.SPL = 50;
    d = DeriveForceFactorSensitivityQesRoute(d, kPi, 1);
    ExpectQuoted(d.BL, "8.6832", "BL");
    ExpectQuoted(d.SPL, "93.684", "SPL");
}

TEST(DriverModel, QRelations) {
    struct Case {
        const char* relation;
        float (*op)(float, float, int);
        float first, second;
        float expected;
    };
    // QMS is QTS * QES / (QES - QTS). For 0.5 and 0.4 that is 0.2 / -0.1 = -2, and for 0.3 and
    // 0.302 it is 0.0906 / 0.002 = 45.3; both are replaced by 5. Equal values are not replaced but
    // fail with a division by zero, as the last test shows.
    const Case cases[] = {
        {"QTS from QMS and QES", QtsFromQmsQes, 2, 0.5f, 0.4f},
        {"QES from QTS and QMS", QesFromQtsQms, 0.4f, 2, 0.5f},
        {"QMS from QTS and QES", QmsFromQtsQes, 0.4f, 0.5f, 2.0f},
        {"QMS -2 is not plausible", QmsFromQtsQes, 0.5f, 0.4f, 5.0f},
        {"QMS 45.3 is above 20", QmsFromQtsQes, 0.3f, 0.302f, 5.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.op(c.first, c.second, 1), c.expected, 1e-5f) << c.relation;
}

TEST(DriverModel, AddedMassMakesAHeavierCone) {
    Driver d = Completed();
    d.QMS = 4;
    d.MA = 3;
    d.MAStep = 10;
    d = ApplyAddedMass(d, kPi, 1);
    EXPECT_EQ(d.MS, 35.0f);
    // MA keeps the running total, 3 + 10 = 13, but only the step of 10 is added to MS. The earlier
    // 3 g are not counted a second time.
    EXPECT_EQ(d.MA, 13.0f);
    EXPECT_EQ(d.MSKG, 0.035f);
    EXPECT_EQ(d.QTS, 0.0f);
    ExpectQuoted(d.FS, "33.806", "FS");
    ExpectQuoted(d.QMS, "4.7329", "QMS");
    ExpectQuoted(d.QES, "0.59161", "QES");
    d = DeriveForceFactorSensitivityQesRoute(d, kPi, 2);
    // ApplyAddedMass left QTS at 0, so it is rebuilt from the new QMS and QES: 4.7329 * 0.59161 /
    // 5.32451 = 0.52587.
    d.QTS = QtsFromQmsQes(d.QMS, d.QES, 3);
    ExpectQuoted(d.BL, "8.6832", "BL unchanged");
    ExpectQuoted(d.QTS, "0.52587", "QTS");

    // No added mass: only FS is worked out again, from CMS and the same mass.
    Driver same = Completed();
    same.QMS = 4;
    same = ApplyAddedMass(same, kPi, 1);
    EXPECT_EQ(same.MS, 25.0f);
    // A tolerance is needed because FS is computed again from the rounded CMS instead of being
    // left alone.
    EXPECT_NEAR(same.FS, 40.0f, 0.001f);
}

// False for an infinity or a NaN in a listed field, so a half-finished calculation that leaked
// into the driver would show.
bool Finite(const Driver& d) {
    for (float v : {d.DE, d.CMS, d.FS, d.QTS, d.RE, d.QMS, d.MS, d.QES, d.MA, d.BL, d.VAS, d.SPL, d.SD, d.MSKG, d.P283})
        if (!std::isfinite(v)) return false;
    return true;
}

// Inputs outside the model's preconditions stop with an arithmetic failure
// at the caller's place, and the caller's driver stays exactly as it was.
TEST(DriverModel, BrokenPreconditionsFailAndChangeNothing) {
    struct Case {
        const char* name;
        std::function<void(Driver&)> given;
        std::function<void(Driver&)> run;
        int number;
    };
    // The functions return the new driver, and the assignment happens only when the call returns.
    // A Failure thrown inside skips it, which is why d keeps its old values.
    auto area = [](Driver& d) { d = DeriveAreaComplianceVolume(d, kPi, 9); };
    // Runs alone here, as Completed has already done the area step; a changed field thus reaches
    // this step directly, without being derived again first.
    auto force = [](Driver& d) { d = DeriveForceFactorSensitivity(d, kPi, 9); };
    auto add = [](Driver& d) { d = ApplyAddedMass(d, kPi, 9); };
    // Sums that end at 0 and below 0 fail differently: a step of -25 leaves 0 g and a division by
    // zero, while -30 leaves -5 g and the root of a negative number. Rows that clear QES also set
    // BL to 0, so that no higher-ranked quantity rescues the derivation.
    const Case cases[] = {
        {"no mass, volume or compliance", [](Driver& d) { d.MS = 0, d.VAS = 0, d.CMS = 0; }, area, kDivisionByZero},
        {"no resonance", [](Driver& d) { d.FS = 0; }, area, kDivisionByZero},
        {"volume route without a diameter", [](Driver& d) { d.MS = 0, d.DE = 0, d.VAS = 50; }, area,
         kDivisionByZero},
        {"no QES, BL or level", [](Driver& d) { d.QES = 0, d.BL = 0, d.SPL = 0; }, force, kDivisionByZero},
        {"negative product under the fourth root", [](Driver& d) { d.MS = -25; }, force, kIllegalFunctionCall},
        {"no coil resistance", [](Driver& d) { d.RE = 0; }, force, kDivisionByZero},
        {"level that overflows", [](Driver& d) { d.QES = 0, d.BL = 0, d.SPL = 1e6f; }, force, kOverflow},
        {"added mass leaves no mass", [](Driver& d) { d.MAStep = -25; }, add, kDivisionByZero},
        {"added mass leaves a negative mass", [](Driver& d) { d.MAStep = -30; }, add, kIllegalFunctionCall},
        {"added mass without a force factor", [](Driver& d) { d.BL = 0; }, add, kDivisionByZero},
        {"equal QTS and QES", [](Driver& d) { d.QTS = 0.5f; },
         [](Driver& d) { d.QMS = QmsFromQtsQes(d.QTS, d.QES, 9); }, kDivisionByZero},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver d = Completed();
        // Set before given runs, so that a row can override them; the added-mass rows need both a
        // QMS and a step.
        d.QMS = 4;
        d.MAStep = 10;
        c.given(d);
        // Taken after given, so the comparison is with the driver as handed to the call, broken
        // field included.
        const Driver before = d;
        try {
            c.run(d);
            // Reached only if run returns normally. It records the error and, by default, lets the
            // remaining checks and rows go on.
            ADD_FAILURE() << "no failure";
        } catch (const Failure& f) {
            EXPECT_EQ(f.number, c.number);
            EXPECT_EQ(f.place, 9);
        }
        EXPECT_TRUE(Finite(d));
        // Compares bit patterns, so even a change from 0 to -0, which EXPECT_EQ on floats would
        // accept, counts as a change.
        EXPECT_EQ(std::bit_cast<uint32_t>(d.MS), std::bit_cast<uint32_t>(before.MS));
        EXPECT_EQ(d.MA, before.MA);
        EXPECT_EQ(d.FS, before.FS);
        EXPECT_EQ(d.CMS, before.CMS);
        EXPECT_EQ(d.BL, before.BL);
        EXPECT_EQ(d.QES, before.QES);
        EXPECT_EQ(d.SPL, before.SPL);
    }
}

}  // namespace
}  // namespace tvk
