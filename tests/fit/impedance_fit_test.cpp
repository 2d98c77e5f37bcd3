// The fit against curves of known drivers, measured with noise: the
// values within what a measurement of this quality gives, and standard
// errors that cover the true values.
#include <gtest/gtest.h>

#include "domain/impedance_fit.h"
#include "domain/moving_mass_fit.h"
#include "tests/fit/synthetic_curves.h"

namespace tvk {
namespace {

using P = ImpedanceParameter;
using test::KnownDriver;
using test::MeasuredCurve;

// A value within `tolerance` (relative) of the truth, and within three
// standard errors of it.
void ExpectFitted(const char* name, double fitted, double se, double truth, double tolerance) {
    SCOPED_TRACE(name);
    EXPECT_NEAR(fitted, truth, tolerance * truth);
    EXPECT_GT(se, 0);
    EXPECT_LE(std::abs(fitted - truth), 3 * se) << "standard error " << se;
}

struct DriverCase {
    const char* name;
    KnownDriver driver;
    double MA;  // g on the cone for the second curve
};

KnownDriver Midrange() {
    KnownDriver d;
    d.RE = 3.4, d.FS = 72, d.QMS = 2.8, d.QES = 0.65, d.LE = 0.12, d.R2 = 1.2, d.L2 = 0.3, d.MMS = 8, d.DE = 100;
    return d;
}

const DriverCase kDrivers[] = {
    {"woofer", KnownDriver{}, 10},
    {"midrange", Midrange(), 4},
};

TEST(ImpedanceFit, KnownDriversFromTheirFreeAirAndAddedMassCurves) {
    uint64_t seed = 11;
    for (const DriverCase& c : kDrivers) {
        SCOPED_TRACE(c.name);
        const KnownDriver& d = c.driver;
        const ImpedanceFitRequest lr2{CoilModel::SemiInductance, std::nullopt, std::nullopt};
        const Result<ImpedanceFit> free = FitImpedance(MeasuredCurve(d, seed++), lr2);
        ASSERT_TRUE(free) << free.why().text;
        ExpectFitted("FS", At(free->value, P::FS), At(free->se, P::FS), d.FS, 0.01);
        ExpectFitted("RE", At(free->value, P::RE), At(free->se, P::RE), d.RE, 0.01);
        ExpectFitted("QTS", free->QTS, free->QTS_se, d.QTS(), 0.01);
        ExpectFitted("QMS", At(free->value, P::QMS), At(free->se, P::QMS), d.QMS, 0.02);
        ExpectFitted("QES", At(free->value, P::QES), At(free->se, P::QES), d.QES, 0.02);
        EXPECT_LT(free->residual_pct, 3);  // the noise itself: 1% and 1 degree

        ImpedanceFitRequest loaded_request = lr2;
        loaded_request.RE = At(free->value, P::RE);
        const Result<ImpedanceFit> loaded = FitImpedance(MeasuredCurve(d.WithAddedMass(c.MA), seed++), loaded_request);
        ASSERT_TRUE(loaded) << loaded.why().text;
        const Result<FittedMechanics> m = MechanicsFromAddedMass(*free, *loaded, c.MA, d.SD());
        ASSERT_TRUE(m) << m.why().text;
        ExpectFitted("VAS", m->VAS.value, m->VAS.se, d.VAS(), 0.03);
        ExpectFitted("BL", m->BL.value, m->BL.se, d.BL(), 0.03);
        ExpectFitted("MS", m->MS.value, m->MS.se, d.MMS, 0.03);
    }
}

TEST(ImpedanceFit, TheTestBoxGivesTheSameVolumeAndForceFactor) {
    const KnownDriver d;
    const ImpedanceFitRequest lr2{CoilModel::SemiInductance, std::nullopt, std::nullopt};
    const Result<ImpedanceFit> free = FitImpedance(MeasuredCurve(d, 21), lr2);
    ASSERT_TRUE(free);
    ImpedanceFitRequest boxed_request = lr2;
    boxed_request.RE = At(free->value, P::RE);
    const Result<ImpedanceFit> boxed = FitImpedance(MeasuredCurve(d.InTestBox(30), 22), boxed_request);
    ASSERT_TRUE(boxed) << boxed.why().text;
    const Result<FittedMechanics> m = MechanicsFromTestBox(*free, *boxed, 30, d.SD());
    ASSERT_TRUE(m) << m.why().text;
    ExpectFitted("VAS", m->VAS.value, m->VAS.se, d.VAS(), 0.03);
    ExpectFitted("BL", m->BL.value, m->BL.se, d.BL(), 0.03);
    // A box curve given as the added-mass one, or the other way round,
    // moves the resonance the wrong way.
    EXPECT_FALSE(MechanicsFromAddedMass(*free, *boxed, 10, d.SD()));
    EXPECT_FALSE(MechanicsFromTestBox(*boxed, *free, 30, d.SD()));
}

TEST(ImpedanceFit, AResistanceMeasuredAtDcIsKeptAndNotFitted) {
    const KnownDriver d;
    const Result<ImpedanceFit> fit = FitImpedance(MeasuredCurve(d, 31), {CoilModel::SemiInductance, 6.2, std::nullopt});
    ASSERT_TRUE(fit);
    EXPECT_EQ(At(fit->value, P::RE), 6.2);
    EXPECT_EQ(At(fit->se, P::RE), 0);
    EXPECT_NEAR(At(fit->value, P::FS), d.FS, 0.01 * d.FS);
}

TEST(ImpedanceFit, TheFitIsTheSameOnEveryRun) {
    const ImpedanceCurve curve = MeasuredCurve(KnownDriver{}, 41);
    const Result<ImpedanceFit> a = FitImpedance(curve, {});
    const Result<ImpedanceFit> b = FitImpedance(curve, {});
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->value, b->value);
    EXPECT_EQ(a->se, b->se);
}

// An 8 ohm resistor measured as a driver would be: no resonance anywhere,
// only the noise.
ImpedanceCurve Resistor() {
    test::FixedNoise noise(71);
    ImpedanceCurve c;
    for (double f = 10; f < 20000; f *= std::pow(2.0, 1.0 / 48)) c.push_back({f, 8 * (1 + 0.01 * noise.Normal()), 0});
    return c;
}

// The driver's curve with a second resonance that the model has no room
// for, a third of the way up the band, as tall as the first.
ImpedanceCurve TwoResonances() {
    KnownDriver d;
    ImpedanceCurve c = MeasuredCurve(d, 51, 10, 20000, false);
    KnownDriver second = d;
    second.FS = 3.5 * d.FS;
    for (MeasuredImpedance& p : c) {
        const std::complex<double> z = p.Z() + DriverImpedance(second.Values(), CoilModel::Inductance, p.hz) - d.RE;
        p.ohm = std::abs(z);
        p.deg = std::arg(z) * 180 / std::numbers::pi;
    }
    return c;
}

TEST(ImpedanceFit, CurvesItCannotFitAreRefusedWithTheReason) {
    const struct {
        const char* name;
        ImpedanceCurve curve;
        std::optional<FrequencyBand> band;
        const char* reason;
    } cases[] = {
        {"no peak", Resistor(), std::nullopt, "the impedance rises only to"},
        {"peak at the band's edge", MeasuredCurve(KnownDriver{}, 61), FrequencyBand{10, 30}, "at the band's edge"},
        {"too few points in the band", MeasuredCurve(KnownDriver{}, 62), FrequencyBand{35, 40}, "holds 9 points"},
        {"a second resonance", TwoResonances(), std::nullopt, "the model misses the curve by"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<ImpedanceFit> fit = FitImpedance(c.curve, {CoilModel::Inductance, std::nullopt, c.band});
        ASSERT_FALSE(fit);
        EXPECT_NE(fit.why().text.find(c.reason), std::string::npos) << fit.why().text;
    }
}

}  // namespace
}  // namespace tvk
