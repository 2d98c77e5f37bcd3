// The analyses beyond the design panels against textbook cases and against
// the curves the designers draw: the -3 dB point, the group delay, the
// impedance, the air speed in the port, the largest level, the box's
// dimensions and the frequency grid of the tabulated curves.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "domain/box_dimensions.h"
#include "domain/box_response.h"
#include "domain/closed_box.h"
#include "domain/closed_box_analyses.h"
#include "domain/data_sheet_derivation.h"
#include "domain/excursion_scale.h"
#include "domain/octave_grid.h"
#include "domain/high_pass.h"
#include "domain/series_resistance.h"
#include "domain/vented_box.h"
#include "domain/vented_box_analyses.h"
#include "domain/vented_box_curves.h"
#include "tests/support/reference_drivers.h"

namespace tvk {
namespace {

constexpr double kPi = std::numbers::pi;

// A closed box of corner fc and total Q q for the closed-box example's
// driver (RE 6 ohm, BL 7.5, MSKG 0.02 kg) at 100 W, the same box with
// absorbent 10% lower.
ClosedBoxValues ClosedValues(double fc, double q, double qmc = 8) {
    ClosedBoxValues v;
    v.FC = fc;
    v.QTC = q;
    v.FCF = fc * 0.9;
    v.QTCF = q * 0.9;
    v.QMC = qmc;
    v.QMCF = qmc * 0.8;
    v.RE = 6;
    v.BL = 7.5;
    v.MSKG = 0.02;
    v.PMAX = 100;
    v.FLM = 20;
    v.SPLA = 90;
    return v;
}

// The reflex example: the reflex woofer (FS 30 Hz, VAS 100 dmc, QMS 3,
// QES 0.4, RE 6 ohm, BL 8, MS 20 g) in its B4 box at QL 5, 100 W, with the
// values the alignment computes (FB 35.26 Hz, VB 75.9 dmc), a port of
// 80 mm and a cone of 330 cm^2.
struct ReflexExample {
    ReflexExample() {
        d.SD = 0.033f;
        const SeriesResistance s = SeriesResistanceOf(d, 0, 0);
        QT = ParallelQ(d.QMS, s.QE, 0);
        fit = FitAlignment(Alignment::B4, 5, QT, d.FS, d.VAS, 0);
        VentedBox box;
        box.QL = fit.QL;
        box.VB = fit.VB;
        box.FB = fit.FB;
        box.DT = 80;
        box.LT = ComputePortLength(80, fit.FB, fit.VB, 0).LT;
        v = VentedBoxValuesOf(d, box, {QT, 0, s.SPLA, 100, 20}, {});
    }
    Driver d = reference::ReflexWoofer();
    float QT = 0;
    AlignmentResult fit;
    VentedBoxValues v;
};

// The closed-box example sized by resonance: 80 Hz with 0.5 ohm added,
// 50 W, FLM 25 Hz, through the closed-box procedures.
tvk::ClosedBox DesignedClosedBox() {
    const Driver d = reference::ClosedBoxWoofer();
    tvk::ClosedBox b;
    b.PMAX = 50;
    b.FLM = 25;
    b.SizingChoice = Sizing::ByFrequency;
    b.FC = 80;
    b.RA = 0.5f;
    b = ApplyAddedResistance(b, d, 0);
    b = SizeByFrequency(b, d, 0);
    b = ComputeExcursion(b, d, ComputePi(), 0);
    return ComputeBoxQ(b, d, 0);
}

TEST(DesignValues, ClosedBoxAnalysedAsTheDesignDrawsIt) {
    const tvk::ClosedBox b = DesignedClosedBox();
    const ClosedBoxValues v = ClosedBoxValuesOf(b, reference::ClosedBoxWoofer(), {5.0, std::nullopt, std::nullopt});
    for (Absorbent which : {Absorbent::Without, Absorbent::With}) {
        const size_t i = which == Absorbent::With;
        const BoxResponse box = ClosedBoxResponse(v, which);
        for (float f : {20.0f, 57.0f, 80.0f, 150.0f}) {
            const double h = HighPassMagnitude(f, b.F[i], b.Q[i], 0);
            EXPECT_NEAR(std::abs(box.transfer(f)), h, 2e-6 * h) << f << " Hz";
        }
        // The largest excursion from FLM up is the design's XMAX or XMF.
        const auto limits = MaxSplLimitsOf(box);
        ASSERT_TRUE(limits);
        const double x = i ? b.XMF : b.XMAX, fx = i ? b.FXMF : b.FXM;
        EXPECT_NEAR(limits->XMAX, x, 1e-4 * x);
        EXPECT_NEAR(limits->XMAX_F, fx, 1e-3 * fx);
        EXPECT_TRUE(limits->XLIN_EXCEEDED);  // 7.51 and 6.64 mm against 5
    }
}

TEST(Minus3dBPoint, SecondOrderHighPassTextbookCorners) {
    // F3 / FC as the textbooks give it, from the half-power point of the
    // second-order high-pass: Butterworth at the corner, critically damped
    // and Q 1 the classic ratios.  The drawn curve's point is at -3.0 dB,
    // a quarter of a percent at most from the half-power point.
    struct Case {
        double q, ratio;
    } cases[] = {{std::sqrt(0.5), 1.0}, {0.707, 1.0}, {0.5, 1.5538}, {1.0, 0.7862}, {1.0097, 0.7818}};
    for (const Case& c : cases) {
        const double f3 = HighPassMinus3dB(50, c.q);
        EXPECT_NEAR(f3 / 50, c.ratio, 2.5e-3 * c.ratio) << "Q " << c.q;
        const BoxResponse box = ClosedBoxResponse(ClosedValues(50, c.q), Absorbent::Without);
        EXPECT_NEAR(LevelDb(box, f3), -3, 1e-9) << "Q " << c.q;
    }
}

TEST(Minus3dBPoint, ClosedBoxGivesBothBoxes) {
    const auto a = AnalyseClosedBox(ClosedValues(80, 1.0097));
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->without.edge && a->with.edge);
    EXPECT_NEAR(a->without.edge->F3_CURVE, HighPassMinus3dB(80, 1.0097), 1e-12);
    EXPECT_NEAR(a->with.edge->F3_CURVE, HighPassMinus3dB(72, 1.0097 * 0.9), 1e-12);
}

TEST(Minus3dBPoint, ReflexCurveCrossesWhereTheDrawnCurveDoes) {
    const ReflexExample ex;
    const auto a = AnalyseVentedBox(ex.v);
    ASSERT_TRUE(a && a->F3_CURVE);
    // The drawn curve crosses -3 dB at about 35.5 Hz, not at the
    // alignment's own F3.
    EXPECT_NEAR(*a->F3_CURVE, 35.5, 0.1);
    // The single-precision curve of the reflex graph at that frequency.
    const VentedBoxFilter filter = MakeVentedBoxFilter(ex.d, ex.fit.VB, ex.fit.FB, ex.fit.QL, ex.QT, ComputePi(), 0);
    EXPECT_NEAR(20 * std::log10(double(ReflexResponse(filter, float(*a->F3_CURVE), 0))), -3, 1e-4);
    EXPECT_LT(20 * std::log10(double(ReflexResponse(filter, float(*a->F3_CURVE * 0.99), 0))), -3);
}

TEST(ReflexCurves, AgreeWithTheDrawnCurves) {
    const ReflexExample ex;
    const BoxResponse box = VentedBoxResponse(ex.v);
    const VentedBoxFilter filter = MakeVentedBoxFilter(ex.d, ex.fit.VB, ex.fit.FB, ex.fit.QL, ex.QT, ComputePi(), 0);
    const float pi = ComputePi();
    const float x0 = ExcursionScale(PeakForceAt(100, ex.d.BL, ex.d.RE, 0).FPK, Stiffness(pi, ex.d.FS, ex.d.MSKG, 0), 0);
    for (float f : {20.0f, 30.0f, 35.26f, 50.0f, 100.0f, 197.6f}) {
        const double h = ReflexResponse(filter, f, 0);
        EXPECT_NEAR(std::abs(box.transfer(f)), h, 2e-5 * h)
            << f << " Hz";
        const double x = 5 * double(ReflexExcursion(filter, f, x0, 0));
        EXPECT_NEAR(box.excursion_mm(f), x, 2e-5 * x) << f << " Hz";
    }
    // The worked example: 37.7 mm at 20 Hz, 5.8 mm at 100 Hz.
    EXPECT_NEAR(box.excursion_mm(20), 37.7, 0.05);
    EXPECT_NEAR(box.excursion_mm(100), 5.8, 0.05);
}

TEST(GroupDelay, SecondOrderHighPassAtItsCornerIsTwoQOverOmega) {
    struct Case {
        double fc, q;
    } cases[] = {{50, 0.707}, {80, 1.0097}, {30, 0.5}, {120, 2.0}};
    for (const Case& c : cases) {
        const BoxResponse box = ClosedBoxResponse(ClosedValues(c.fc, c.q), Absorbent::Without);
        const double expected = 2 * c.q / (2 * kPi * c.fc);
        EXPECT_NEAR(box.group_delay_s(c.fc), expected, 1e-12 * expected) << c.fc << " Hz, Q " << c.q;
        const std::optional<GroupDelayPeak> found = PeakGroupDelay(box);
        ASSERT_TRUE(found);
        const GroupDelayPeak peak = *found;
        EXPECT_GE(peak.GD_PEAK, expected * 1000 * (1 - 1e-12));
        EXPECT_NEAR(box.group_delay_s(peak.GD_PEAK_F) * 1000, peak.GD_PEAK, 1e-9);
    }
}

TEST(GroupDelay, ReflexPeaksBelowTheTuning) {
    const ReflexExample ex;
    const auto a = AnalyseVentedBox(ex.v);
    ASSERT_TRUE(a && a->group_delay);
    // A fourth-order high-pass delays most just below its corner; B4's
    // peak lies between 0.5 and 1 times FB, some tens of ms.
    EXPECT_GT(a->group_delay->GD_PEAK_F, 0.5 * ex.v.FB);
    EXPECT_LT(a->group_delay->GD_PEAK_F, ex.v.FB);
    EXPECT_GT(a->group_delay->GD_PEAK, 10);
    EXPECT_LT(a->group_delay->GD_PEAK, 40);
}

TEST(Impedance, ClosedBoxPeaksAtItsResonance) {
    struct Case {
        double fc, q, qmc;
    } cases[] = {{80, 1.0097, 8}, {50, 0.707, 4}, {45, 0.6, 12}};
    for (const Case& c : cases) {
        const ClosedBoxValues v = ClosedValues(c.fc, c.q, c.qmc);
        const auto a = AnalyseClosedBox(v);
        ASSERT_TRUE(a);
        const ImpedanceFeatures& z = a->without.impedance;
        ASSERT_EQ(z.Z_PEAKS.size(), 1u) << c.fc << " Hz";
        const double peak = v.RE + v.BL * v.BL * c.qmc / (2 * kPi * c.fc * v.MSKG);
        EXPECT_NEAR(z.Z_PEAKS[0].f, c.fc, 1e-6 * c.fc);
        EXPECT_NEAR(z.Z_PEAKS[0].ohm, peak, 1e-9 * peak);
        // Without an inductance the coil's resistance is approached above.
        ASSERT_TRUE(z.Z_MIN);
        EXPECT_GT(z.Z_MIN->ohm, v.RE);
        EXPECT_LT(z.Z_MIN->ohm, v.RE * 1.001);
    }
}

TEST(Impedance, InductanceMakesAMinimumAboveThePeak) {
    ClosedBoxValues v = ClosedValues(50, 0.707);
    v.rated.LE = 1.0;  // mH
    const auto a = AnalyseClosedBox(v);
    ASSERT_TRUE(a && a->without.impedance.Z_MIN);
    const ImpedancePoint m = *a->without.impedance.Z_MIN;
    EXPECT_GT(m.f, 100);
    EXPECT_LT(m.f, 1000);
    EXPECT_GT(m.ohm, v.RE);
    const BoxResponse box = ClosedBoxResponse(v, Absorbent::Without);
    EXPECT_GT(std::abs(box.impedance(m.f * 0.9)), m.ohm);
    EXPECT_GT(std::abs(box.impedance(m.f * 1.1)), m.ohm);
    // At 10 kHz the coil's reactance, 2 pi f LE = 62.8 ohm, dominates.
    EXPECT_NEAR(std::abs(box.impedance(10000)), std::hypot(6.0, 2 * kPi * 10), 0.1);
}

TEST(Impedance, ReflexHasTwoPeaksAroundTheTuning) {
    const ReflexExample ex;
    const auto a = AnalyseVentedBox(ex.v);
    ASSERT_TRUE(a);
    const auto& peaks = a->impedance.Z_PEAKS;
    ASSERT_EQ(peaks.size(), 2u);
    EXPECT_LT(peaks[0].f, ex.v.FB);
    EXPECT_GT(peaks[1].f, ex.v.FB);
    // The dip between them lies near FB.
    const BoxResponse box = VentedBoxResponse(ex.v);
    const CurvePoint dip = LowestPoint([&](double f) { return std::abs(box.impedance(f)); }, peaks[0].f, peaks[1].f);
    EXPECT_NEAR(dip.f, ex.v.FB, 0.05 * ex.v.FB);
    ASSERT_TRUE(a->impedance.Z_MIN);
    EXPECT_GT(a->impedance.Z_MIN->f, peaks[1].f);
    // Far below resonance only the coil is left.
    EXPECT_NEAR(std::abs(box.impedance(1.0)), ex.v.RE, 0.1);
}

TEST(PortSpeed, AtTheTuningAgainstAHandComputation) {
    const ReflexExample ex;
    const BoxResponse box = VentedBoxResponse(ex.v);
    // At FB the box's N(s) is j / QL; the excursion is the drawn curve's.
    const VentedBoxFilter filter = MakeVentedBoxFilter(ex.d, ex.fit.VB, ex.fit.FB, ex.fit.QL, ex.QT, ComputePi(), 0);
    const float pi = ComputePi();
    const float x0 = ExcursionScale(PeakForceAt(100, ex.d.BL, ex.d.RE, 0).FPK, Stiffness(pi, ex.d.FS, ex.d.MSKG, 0), 0);
    const double fb = ex.v.FB;
    const double x_m = 5 * double(ReflexExcursion(filter, float(fb), x0, 0)) / 1000;
    const double area = kPi * 0.080 * 0.080 / 4;
    const double hand = 2 * kPi * fb * 0.033 * x_m / (area / ex.v.QL);
    EXPECT_NEAR(box.port_speed(fb), hand, 1e-4 * hand);
    // Far more than the noise limit at 100 W through an 80 mm port.
    const auto a = AnalyseVentedBox(ex.v);
    ASSERT_TRUE(a && a->port_speed);
    EXPECT_GE(a->port_speed->VP_MAX, hand);
    EXPECT_TRUE(a->port_speed->VP_NOISE);
}

TEST(PortSpeed, PeakFromFlmUpAndTheNoiseLimit) {
    ReflexExample ex;
    struct Case {
        double PMAX, FLM;
    } cases[] = {{100, 20}, {1, 20}, {0.01, 20}, {100, 60}};
    for (const Case& c : cases) {
        ex.v.PMAX = c.PMAX;
        ex.v.FLM = c.FLM;
        const BoxResponse box = VentedBoxResponse(ex.v);
        const auto peak = PeakPortSpeed(box);
        ASSERT_TRUE(peak);
        EXPECT_GE(peak->VP_MAX_F, c.FLM);
        for (double f : OctaveGrid(c.FLM, 1000)) EXPECT_LE(box.port_speed(f), peak->VP_MAX * (1 + 1e-9)) << f;
        EXPECT_EQ(peak->VP_NOISE, peak->VP_MAX > 17) << c.PMAX << " W";
    }
    // From 60 Hz, above the port's peak, the fastest air is at FLM itself.
    EXPECT_DOUBLE_EQ(PeakPortSpeed(VentedBoxResponse(ex.v))->VP_MAX_F, 60);
}

TEST(MaxSpl, LimitedByExcursionPowerAndRating) {
    const ReflexExample ex;
    const double spl100 = ex.v.SPLA + 20;  // 10 log10(100 W)
    struct Case {
        const char* name;
        std::optional<double> XLIN, PE;
        bool exceeded;
        double pass_band;  // the largest level well above FB
    } cases[] = {
        {"generous XLIN", 200.0, std::nullopt, false, spl100},
        {"tight XLIN", 5.0, std::nullopt, true, spl100},
        {"PE below PMAX", 200.0, 25.0, false, ex.v.SPLA + 10 * std::log10(25.0)},
    };
    for (const Case& c : cases) {
        VentedBoxValues v = ex.v;
        v.rated.XLIN = c.XLIN;
        v.rated.PE = c.PE;
        const BoxResponse box = VentedBoxResponse(v);
        const auto limits = MaxSplLimitsOf(box);
        ASSERT_TRUE(limits) << c.name;
        EXPECT_EQ(limits->XLIN_EXCEEDED, c.exceeded) << c.name;
        EXPECT_NEAR(limits->P_XLIN, 100 * std::pow(*c.XLIN / limits->XMAX, 2), 1e-9 * limits->P_XLIN) << c.name;
        EXPECT_NEAR(*MaxSplDb(box, 500), c.pass_band + LevelDb(box, 500), 1e-9) << c.name;
        // Where the excursion limit binds the level is the one at P_X.
        const double f = limits->XMAX_F;
        const double px = 100 * std::pow(*c.XLIN / box.excursion_mm(f), 2);
        if (px < std::min(100.0, c.PE.value_or(100))) {
            EXPECT_NEAR(*MaxSplDb(box, f), v.SPLA + 10 * std::log10(px) + LevelDb(box, f), 1e-9) << c.name;
        }
    }
}

TEST(MaxSpl, AbsentWithoutXlin) {
    const ReflexExample ex;
    const BoxResponse box = VentedBoxResponse(ex.v);
    EXPECT_FALSE(MaxSplLimitsOf(box));
    EXPECT_FALSE(MaxSplDb(box, 50));
    EXPECT_FALSE(AnalyseVentedBox(ex.v)->max_spl);
    const auto rows = CurveSamples(box, 10, 1000);
    ASSERT_TRUE(rows);
    for (const CurveSample& s : *rows) ASSERT_FALSE(s.max_spl_db);
}

TEST(BoxDimensions, InnerProductIsTheVolume) {
    constexpr BoxAxis H = BoxAxis::Height, W = BoxAxis::Width;
    struct Case {
        BoxContents contents;
        BoxShape shape;
        double volume;
        bool port_fits;
        bool driver_fits;
    } cases[] = {
        {{50, 0, 0, 0, 200}, {}, 50, true, true},
        // 77 dmc is 690 x 427 x 264 mm: the 80 x 184 mm tube needs 264 mm
        // along the depth, a hair more than there is, and fits along the
        // height or the width.
        {{75.9, 80, 184, 0}, {}, 75.9 + kPi / 4 * 80 * 80 * 184 / 1e6, false, true},
        {{75.9, 80, 184, 0}, {18, {1.618, 1, 0.618}, H}, 75.9 + kPi / 4 * 80 * 80 * 184 / 1e6, true, true},
        {{75.9, 80, 184, 0}, {18, {1.618, 1, 0.618}, W}, 75.9 + kPi / 4 * 80 * 80 * 184 / 1e6, true, true},
        {{20, 0, 0, 2.5, 280}, {25, {1, 1, 1}}, 22.5, true, true},
        {{20, 0, 0, 2.5, 290}, {25, {1, 1, 1}}, 22.5, true, false},  // the baffle is 282 mm square
        {{10, 100, 600, 0}, {}, 10 + kPi / 4 * 100 * 100 * 600 / 1e6, false, true},
        // A long thin box: the tube is shorter than the height, but wider
        // than the box; the cone is wider than the baffle.
        {{8, 69, 100, 0, 168}, {18, {1000, 1, 1}, H}, 8 + kPi / 4 * 69 * 69 * 100 / 1e6, false, false},
    };
    for (const Case& c : cases) {
        const auto d = DimensionsOf(c.contents, c.shape);
        ASSERT_TRUE(d);
        const auto& in = d->BOX_INNER;
        EXPECT_NEAR(d->volume, c.volume, 1e-9);
        EXPECT_NEAR(in[0] * in[1] * in[2] / 1e6, c.volume, 1e-9 * c.volume);
        EXPECT_NEAR(in[0] / in[1], c.shape.ratio[0] / c.shape.ratio[1], 1e-12);
        EXPECT_NEAR(in[2] / in[1], c.shape.ratio[2] / c.shape.ratio[1], 1e-12);
        for (size_t i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(d->BOX_OUTER[i], in[i] + 2 * c.shape.wall_mm);
        EXPECT_EQ(d->PORT_FITS, c.port_fits) << c.volume;
        EXPECT_EQ(d->DRIVER_FITS, c.driver_fits) << c.volume;
    }
}

// The panels and proportion of a box nobody sized, as a user would type
// them back: the texts the options show as their defaults.
TEST(BoxDimensions, StandardShapeAsTyped) {
    EXPECT_EQ(StandardWallText(), "18");
    EXPECT_EQ(StandardRatioText(), "1.618:1:0.618");
    const BoxShape unsized;
    EXPECT_EQ(unsized.wall_mm, kStandardWallMm);
    EXPECT_EQ(unsized.ratio, kStandardRatio);
}

TEST(BoxDimensions, RefusesWhatCannotBeBuilt) {
    EXPECT_FALSE(DimensionsOf({0, 0, 0, 0}, {}));
    EXPECT_FALSE(DimensionsOf({NAN, 0, 0, 0}, {}));
    EXPECT_FALSE(DimensionsOf({50, 0, 0, 0}, {18, {1.618, 0, 0.618}}));
    EXPECT_FALSE(DimensionsOf({50, -1, 0, 0}, {}));
    EXPECT_FALSE(DimensionsOf({50, 0, 0, 0}, {-18, {1, 1, 1}}));
}

TEST(Plausibility, ImpossibleValuesGiveNoAnalyses) {
    ClosedBoxValues c = ClosedValues(50, 0.707);
    c.MSKG = 0;
    EXPECT_FALSE(AnalyseClosedBox(c));
    c = ClosedValues(50, 0.707);
    c.rated.XLIN = 0;
    EXPECT_FALSE(AnalyseClosedBox(c));
    ReflexExample ex;
    ex.v.DT = 0;
    EXPECT_FALSE(AnalyseVentedBox(ex.v));
    ex = ReflexExample();
    ex.v.FB = INFINITY;
    EXPECT_FALSE(AnalyseVentedBox(ex.v));
}

// Each of the three rated values is checked: absent passes, zero, a
// negative number and NaN do not.
TEST(Plausibility, EachRatedValueAbsentOrPositive) {
    EXPECT_TRUE(Plausible(RatedValues{}));
    EXPECT_TRUE(Plausible(RatedValues{5.0, 100.0, 1.0}));
    for (double bad : {0.0, -1.0, double(NAN), double(INFINITY)}) {
        EXPECT_FALSE(Plausible(RatedValues{bad, std::nullopt, std::nullopt})) << bad;
        EXPECT_FALSE(Plausible(RatedValues{std::nullopt, bad, std::nullopt})) << bad;
        EXPECT_FALSE(Plausible(RatedValues{std::nullopt, std::nullopt, bad})) << bad;
    }
}

// BL 10, 50 W into 8 ohm (20 V), RTOT 8 ohm: a peak force of 35.36 N
// against 4 pi^2 50^2 0.02 = 1973.9 N/m.
TEST(ExcursionScale, PeakForceOfPmaxAgainstTheStiffnessAtF) {
    EXPECT_NEAR(ExcursionScaleMm(10, 50, 8, 0.02, 50), 17.911224, 1e-6);
    // Twice the frequency, a quarter of the displacement.
    EXPECT_NEAR(ExcursionScaleMm(10, 50, 8, 0.02, 100), 17.911224 / 4, 1e-6);
}

void ExpectFiniteOrNone(const std::optional<std::vector<CurveSample>>& rows) {
    if (!rows) return;
    for (const CurveSample& s : *rows)
        ASSERT_TRUE(std::isfinite(s.level_db) && std::isfinite(s.spl_db) && std::isfinite(s.excursion_mm) &&
                    std::isfinite(s.group_delay_ms) && std::isfinite(s.impedance_ohm) && std::isfinite(*s.max_spl_db))
            << s.f << " Hz";
}

// Every value at either end of single precision's range, one at a time:
// the analyses and the table give finite numbers or nothing, and end.
TEST(Plausibility, ExtremeValuesNeverGiveInfinityOrNaN) {
    double VentedBoxValues::*fields[] = {&VentedBoxValues::FS,  &VentedBoxValues::QT,  &VentedBoxValues::QMS,
                                         &VentedBoxValues::QES, &VentedBoxValues::QL,  &VentedBoxValues::VB,
                                         &VentedBoxValues::VAS, &VentedBoxValues::FB,  &VentedBoxValues::DT,
                                         &VentedBoxValues::SD,  &VentedBoxValues::RE,  &VentedBoxValues::BL,
                                         &VentedBoxValues::MSKG, &VentedBoxValues::PMAX, &VentedBoxValues::SPLA};
    for (auto field : fields)
        for (double extreme : {1e-38, 3.4e38}) {
            ReflexExample ex;
            ex.v.rated.XLIN = 1e-38;
            ex.v.*field = extreme;
            (void)AnalyseVentedBox(ex.v);
            ExpectFiniteOrNone(CurveSamples(VentedBoxResponse(ex.v), 10, 1000));
        }
    double ClosedBoxValues::*closed[] = {&ClosedBoxValues::FC, &ClosedBoxValues::QTC, &ClosedBoxValues::QMC,
                                         &ClosedBoxValues::RE, &ClosedBoxValues::BL,  &ClosedBoxValues::MSKG,
                                         &ClosedBoxValues::PMAX};
    for (auto field : closed)
        for (double extreme : {1e-38, 3.4e38}) {
            ClosedBoxValues c = ClosedValues(50, 0.707);
            c.rated.XLIN = 1e-38;
            c.*field = extreme;
            (void)AnalyseClosedBox(c);
            ExpectFiniteOrNone(CurveSamples(ClosedBoxResponse(c, Absorbent::Without), 10, 1000));
        }
}

TEST(FrequencyGrid, FortyEightPointsAnOctaveEndingAtTheTop) {
    const std::vector<double> g = OctaveGrid(10, 1000);
    ASSERT_EQ(g.size(), 320u);  // 6.64 octaves, then 1 kHz itself
    EXPECT_EQ(g.front(), 10);
    EXPECT_EQ(g.back(), 1000);
    EXPECT_NEAR(g[48], 20, 1e-12);
    for (size_t i = 1; i + 1 < g.size(); ++i) EXPECT_NEAR(g[i] / g[i - 1], std::exp2(1.0 / 48), 1e-12);
    EXPECT_LT(g[g.size() - 2], 1000);
    // An end on the grid is kept once, exactly; an empty or reversed range
    // gives nothing.
    EXPECT_EQ(OctaveGrid(10, 20).size(), 49u);
    EXPECT_EQ(OctaveGrid(10, 20).back(), 20);
    EXPECT_TRUE(OctaveGrid(100, 10).empty());
    EXPECT_TRUE(OctaveGrid(0, 10).empty());
}

TEST(CurveSamples, RowsCarryWhatTheBoxHas) {
    const ReflexExample ex;
    VentedBoxValues rated = ex.v;
    rated.rated.XLIN = 8;
    const auto reflex = *CurveSamples(VentedBoxResponse(rated), 10, 1000);
    const auto closed = *CurveSamples(ClosedBoxResponse(ClosedValues(50, 0.707), Absorbent::Without), 10, 1000);
    ASSERT_EQ(reflex.size(), 320u);
    ASSERT_EQ(closed.size(), 320u);
    for (const CurveSample& s : reflex) {
        ASSERT_TRUE(s.port_speed_ms && s.max_spl_db);
        EXPECT_LE(*s.max_spl_db, s.spl_db + 1e-9);
        EXPECT_NEAR(s.spl_db, s.level_db + ex.v.SPLA + 20, 1e-9);
        EXPECT_LE(std::abs(s.impedance_deg), 90);
    }
    for (const CurveSample& s : closed) EXPECT_FALSE(s.port_speed_ms);
}

// The nominal impedance PE is rated into, from the coil's resistance by the
// data-sheet relation RE = 0.75 ZN: 4 ohm up to RE 4.5 (ZN 6), 8 above.
TEST(RatedPower, IntoTheNominalImpedanceOfTheCoil) {
    const struct {
        float RE, ZN;
    } kCoils[] = {{3.0f, 4}, {3.3f, 4}, {4.4f, 4}, {4.5f, 8}, {5.6f, 8}, {6.4f, 8}};
    for (const auto& c : kCoils) EXPECT_EQ(NominalImpedanceOf(c.RE), c.ZN) << c.RE;
    ClosedBoxValues v = ClosedValues(50, 0.707);
    v.rated.PE = 40;
    for (const auto& [RE, watts] : {std::pair{3.3, 20.0}, std::pair{6.0, 40.0}}) {
        v.RE = RE;
        EXPECT_EQ(*ThermalLimitW(ClosedBoxResponse(v, Absorbent::Without)), watts) << RE;
    }
}

// The coil's inductance in the drive tends to none as LE does.  Far above
// resonance the cone is its mass alone, the motional impedance -j BL^2 /
// (w MSKG), and the delay LE adds is that of the current through RTOT +
// j (w LE - BL^2 / (w MSKG)) less that through RTOT - j BL^2 / (w MSKG).
TEST(CoilInductance, TendsToNoneAndDelaysAsTheCoilDoes) {
    ClosedBoxValues v = ClosedValues(50, 0.707);
    const BoxResponse none = ClosedBoxResponse(v, Absorbent::Without);
    v.rated.LE = 1e-9;
    const BoxResponse tiny = ClosedBoxResponse(v, Absorbent::Without);
    for (double f : {20.0, 50.0, 500.0}) {
        EXPECT_NEAR(LevelDb(tiny, f), LevelDb(none, f), 1e-9) << f;
        EXPECT_NEAR(tiny.group_delay_s(f), none.group_delay_s(f), 1e-12) << f;
    }
    v.rated.LE = 2;  // mH
    const BoxResponse coil = ClosedBoxResponse(v, Absorbent::Without);
    const double f = 5000, w = 2 * kPi * f, R = v.RE, LE = 0.002, mass = v.BL * v.BL / (w * v.MSKG);
    const double X = w * LE - mass;
    const double own = (LE + mass / w) / R / (1 + X * X / (R * R)) - mass / w / R / (1 + mass * mass / (R * R));
    EXPECT_NEAR(coil.group_delay_s(f) - none.group_delay_s(f), own, 0.01 * own);
}

}  // namespace
}  // namespace tvk
