// The acoustic model's closed and vented boxes against the polynomials
// they were first written as, on a grid of designs: every curve point by
// point and every analysis' value to 1e-9.  Where an analysis is the
// frequency of a smooth extreme (a peak of the group delay, the
// impedance, the excursion), a rounding e in the curve moves the best
// frequency by about sqrt(e): those frequencies agree to 1e-7.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "domain/design_systems.h"
#include "domain/model_response.h"
#include "tests/domain/polynomial_boxes.h"

namespace tvk {
namespace {

constexpr double kClose = 1e-9;
// Only for the frequencies at which peaks and minima lie. The heights of those extremes are still
// held to kClose.
constexpr double kExtremeAt = 1e-7;

// The tolerance is relative above 1 and absolute below it. A reference of 200 may differ by 2e-7
// at kClose, while a group delay of 0.02 s may differ by 1e-9 s, which is looser in proportion but
// does not shrink to nothing near zero.
void ExpectNear(double reference, double model, const std::string& what, double within = kClose) {
    EXPECT_NEAR(model, reference, within * std::max(1.0, std::abs(reference))) << what;
}

// Only the corner, the Q and the inductance vary; the rest is one fixed driver. The values with
// absorbent are scaled by different factors, so mixing up the two sets would show: fc 60 and q
// 0.707 give FCF 52.8 and QTCF 0.6575.
ClosedBoxValues Closed(double fc, double q, std::optional<double> le) {
    ClosedBoxValues v;
    v.FC = fc;
    v.QTC = q;
    v.FCF = fc * 0.88;
    v.QTCF = q * 0.93;
    v.QMC = 7;
    v.QMCF = 4.5;
    v.RE = 5.8;
    v.RA = 0.4;
    v.BL = 9.1;
    v.MSKG = 0.031;
    v.PMAX = 150;
    v.FLM = 25;
    v.SPLA = 88;
    // MaxSplLimitsOf gives nothing without an XLIN, and the excursion limits would then be
    // compared as absent on both sides.
    v.rated.XLIN = 6;
    v.rated.PE = 120;
    v.rated.LE = le;
    return v;
}

// One driver in boxes of varying volume, tuning and losses. FB is set directly and DT and LT stay
// fixed, so the port's dimensions do not follow the tuning.
VentedBoxValues Vented(double vb, double fb, double ql, std::optional<double> le) {
    VentedBoxValues v;
    v.FS = 28;
    v.QT = 0.38;
    v.QMS = 4.2;
    v.QES = 0.42;
    v.QL = ql;
    v.VB = vb;
    v.VAS = 110;
    v.FB = fb;
    v.DT = 75;
    v.LT = 120;
    v.SD = 0.034;
    v.RE = 6.1;
    v.RA = 0.2;
    v.BL = 8.3;
    v.MSKG = 0.024;
    v.PMAX = 100;
    v.FLM = 20;
    v.SPLA = 89;
    v.rated.XLIN = 5;
    v.rated.LE = le;
    return v;
}

// Uneven steps from 1 Hz to 20 kHz, closest together around the corners and tunings of the designs
// below. They reach far into the stop band and up to where the coil's inductance matters; 28 Hz is
// the vented driver's own FS.
const std::vector<double> kFrequencies{1, 3.3, 10, 19.7, 28, 35.5, 50, 71, 100, 333, 1000, 4700, 20000};

// A failed ASSERT leaves only this helper, not the calling test, so the analyses and the remaining
// designs of the grid are still checked.
void ExpectSameCurves(const BoxResponse& ref, const BoxResponse& model, const std::string& name) {
    ASSERT_EQ(bool(ref.port_speed), bool(model.port_speed)) << name;
    for (double f : kFrequencies) {
        const std::string at = name + " at " + std::to_string(f) + " Hz";
        // The distance of the ratio from 1 is a relative error, and for complex values it counts
        // phase as well as magnitude. Far below the corner this matters: a closed box of fc 110
        // passes only about (1/110)^2 = 8.3e-5 at 1 Hz, where an absolute tolerance would be much
        // too lenient.
        EXPECT_NEAR(std::abs(model.transfer(f) / ref.transfer(f) - 1.0), 0, kClose) << at;
        ExpectNear(ref.group_delay_s(f), model.group_delay_s(f), at + " group delay");
        ExpectNear(ref.excursion_mm(f), model.excursion_mm(f), at + " excursion");
        EXPECT_NEAR(std::abs(model.impedance(f) / ref.impedance(f) - 1.0), 0, kClose) << at;
        if (ref.port_speed) ExpectNear(ref.port_speed(f), model.port_speed(f), at + " port speed");
    }
}

// Both responses go through the same analysis functions, so a difference here comes from the
// curves. Each result is first checked to be present, or of equal count, on both sides, fatally,
// because the lines after it dereference or index both.
void ExpectSameAnalyses(const BoxResponse& ref, const BoxResponse& model, const std::string& name) {
    const auto e0 = PassBandEdgeOf(ref), e1 = PassBandEdgeOf(model);
    ASSERT_EQ(bool(e0), bool(e1)) << name;
    if (e0) {
        ASSERT_EQ(e0->crossings.size(), e1->crossings.size()) << name;
        // A crossing of the -3 dB level lies on a slope, not at a flat extreme, so its frequency
        // is held to the tighter tolerance.
        for (size_t i = 0; i < e0->crossings.size(); ++i) ExpectNear(e0->crossings[i], e1->crossings[i], name + " F3");
    }
    const auto g0 = PeakGroupDelay(ref), g1 = PeakGroupDelay(model);
    ASSERT_EQ(bool(g0), bool(g1)) << name;
    if (g0) {
        ExpectNear(g0->GD_PEAK, g1->GD_PEAK, name + " GD_PEAK");
        ExpectNear(g0->GD_PEAK_F, g1->GD_PEAK_F, name + " GD_PEAK_F", kExtremeAt);
    }
    const ImpedanceFeatures z0 = ImpedanceFeaturesOf(ref), z1 = ImpedanceFeaturesOf(model);
    ASSERT_EQ(z0.Z_PEAKS.size(), z1.Z_PEAKS.size()) << name;
    for (size_t i = 0; i < z0.Z_PEAKS.size(); ++i) {
        ExpectNear(z0.Z_PEAKS[i].f, z1.Z_PEAKS[i].f, name + " Z_PEAK f", kExtremeAt);
        ExpectNear(z0.Z_PEAKS[i].ohm, z1.Z_PEAKS[i].ohm, name + " Z_PEAK ohm");
    }
    ASSERT_EQ(bool(z0.Z_MIN), bool(z1.Z_MIN)) << name;
    if (z0.Z_MIN) {
        ExpectNear(z0.Z_MIN->f, z1.Z_MIN->f, name + " Z_MIN f", kExtremeAt);
        ExpectNear(z0.Z_MIN->ohm, z1.Z_MIN->ohm, name + " Z_MIN ohm");
    }
    const auto m0 = MaxSplLimitsOf(ref), m1 = MaxSplLimitsOf(model);
    ASSERT_EQ(bool(m0), bool(m1)) << name;
    if (m0) {
        ExpectNear(m0->XMAX, m1->XMAX, name + " XMAX");
        ExpectNear(m0->XMAX_F, m1->XMAX_F, name + " XMAX_F", kExtremeAt);
        // P_XLIN goes with the inverse square of XMAX, so a relative error in the excursion counts
        // twice here.
        ExpectNear(m0->P_XLIN, m1->P_XLIN, name + " P_XLIN");
    }
    // Absent for the closed boxes, where both sides must agree that there is no port speed.
    const auto p0 = PeakPortSpeed(ref), p1 = PeakPortSpeed(model);
    ASSERT_EQ(bool(p0), bool(p1)) << name;
    if (p0) {
        ExpectNear(p0->VP_MAX, p1->VP_MAX, name + " VP_MAX");
        ExpectNear(p0->VP_MAX_F, p1->VP_MAX_F, name + " VP_MAX_F", kExtremeAt);
    }
}

// The grid is 3 corners, 4 Qs, with and without inductance, and with and without absorbent: 48
// designs. The Qs run from critically damped at 0.5 through nearly Butterworth at 0.707 to
// responses with a peak.
TEST(AcousticModel, ClosedBoxIsTheSecondOrderHighPass) {
    for (double fc : {35.0, 60.0, 110.0})
        for (double q : {0.5, 0.707, 1.1, 1.8})
            for (std::optional<double> le : {std::optional<double>{}, std::optional<double>{1.2}})
                for (Absorbent which : {Absorbent::Without, Absorbent::With}) {
                    const ClosedBoxValues v = Closed(fc, q, le);
                    // Carried into every failure message, since the loops would otherwise not tell
                    // which design disagreed.
                    const std::string name = "closed fc " + std::to_string(fc) + " q " + std::to_string(q) +
                                             (le ? " LE" : "") + (which == Absorbent::With ? " filled" : "");
                    const BoxResponse ref = polynomial::ClosedBox(v, which);
                    const BoxResponse model = ResponseOf(ClosedBoxSystem(v, which), false);
                    ExpectSameCurves(ref, model, name);
                    ExpectSameAnalyses(ref, model, name);
                }
}

// 54 designs, with volumes on both sides of the driver's VAS of 110 and tunings on both sides of
// its FS of 28 Hz. QL runs from 3, a box with heavy losses, to 20, one with slight losses.
TEST(AcousticModel, VentedBoxIsTheFourthOrderHighPass) {
    for (double vb : {40.0, 90.0, 200.0})
        for (double fb : {22.0, 31.0, 45.0})
            for (double ql : {3.0, 7.0, 20.0})
                for (std::optional<double> le : {std::optional<double>{}, std::optional<double>{2.0}}) {
                    VentedBoxValues v = Vented(vb, fb, ql, le);
                    const std::string name = "vented vb " + std::to_string(vb) + " fb " + std::to_string(fb) +
                                             " ql " + std::to_string(ql) + (le ? " LE" : "");
                    const BoxResponse ref = polynomial::VentedBox(v);
                    // Whether the port can be built is passed in beside the system, where the
                    // closed box passes false. ExpectSameCurves then requires the model to have a
                    // port speed exactly when the reference has one.
                    const BoxResponse model = ResponseOf(VentedBoxSystem(v), PortBuildable(v));
                    ExpectSameCurves(ref, model, name);
                    ExpectSameAnalyses(ref, model, name);
                }
}

}  // namespace
}  // namespace tvk
