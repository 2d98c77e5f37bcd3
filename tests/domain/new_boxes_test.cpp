// The band-passes, the passive radiator, several drivers and real ports as
// systems of the acoustic model, against their textbook relations.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/physical_constants.h"
#include "domain/box_systems.h"
#include "domain/driver_array.h"
#include "tests/support/model_fixtures.h"

namespace tvk {
namespace {

constexpr double kPi = std::numbers::pi;

// A 10" woofer: FS 27 Hz, QTS 0.37, VAS about 90 dmc.
DriverElements Woofer() {
    DriverElements d;
    d.RE = 5.6;
    d.BL = 9.5;
    d.MMS = 0.045;
    d.CMS = 7.7e-4;
    d.QMS = 5;
    d.SD = 0.0330;
    return d;
}

BoxProject Project(const DriverElements& e) {
    BoxProject p;
    p.driver = ModelDriverOf(e, 0);
    p.PMAX = 100;
    p.FLM = 20;
    p.SPLA = PassBandSplDb(e, 0);
    return p;
}

PortGeometry Port(double dt) { return testing::RoundPort(dt); }

TEST(BandPass4, IsItsClosedFormTransferFunction) {
    const BoxProject p = Project(Woofer());
    const ModelDriver& d = p.driver;
    struct Case { double vr, vf, fb; };
    for (const Case c : {Case{30, 20, 60}, Case{60, 40, 45}, Case{15, 35, 90}}) {
        const AcousticModel m(*BandPass4System(p, c.vr, c.vf, c.fb, Port(80), 0));
        // s^2 wB^2 / ((s^2 + wB^2)(s^2 + s wS / QT + wS^2 (1 + VAS / VR)) + wS^2 (VAS / VF) s^2).
        const double ws = 2 * kPi * d.FS, wb = 2 * kPi * c.fb, ar = d.VAS / c.vr, af = d.VAS / c.vf;
        for (double f : {5.0, 30.0, 55.0, 80.0, 150.0, 900.0}) {
            const std::complex<double> s{0, 2 * kPi * f};
            const std::complex<double> h =
                s * s * wb * wb / ((s * s + wb * wb) * (s * s + s * ws / d.QT + ws * ws * (1 + ar)) + ws * ws * af * s * s);
            EXPECT_NEAR(std::abs(m.At(f).transfer / h - 1.0), 0, 1e-12) << c.vr << " " << f;
        }
    }
}

TEST(BandPass4, FlatTopFromTargetsHasItsGainAndBand) {
    const BoxProject p = Project(Woofer());
    for (double gain : {0.0, 3.0, 6.0}) {
        const Result<BandPass4Design> b = BandPass4FromTargets(p.driver, 1 / std::sqrt(2.0), gain);
        ASSERT_TRUE(b) << b.why().text;
        const AcousticModel m(*BandPass4System(p, b->VR, b->VF, b->FB, Port(80), 0));
        const std::optional<BandPassKeys> k = BandPassKeysOf(m);
        ASSERT_TRUE(k);
        // The Butterworth band: its peak at FB, edges around it
        // geometrically, B p3 apart, B = wS sqrt(VAS / VF) and p3 where
        // the prototype is 3 dB down, 1 / (1 + p3^4) = 10^-0.3.
        const double p3 = std::pow(std::pow(10.0, 0.3) - 1, 0.25);
        EXPECT_NEAR(k->GAIN_DB, gain, 1e-6);
        EXPECT_NEAR(k->PEAK_F / b->FB, 1, 1e-4);
        EXPECT_NEAR(k->F3_LOW * k->F3_HIGH / (b->FB * b->FB), 1, 1e-9);
        EXPECT_NEAR(k->F3_HIGH - k->F3_LOW, p3 * p.driver.FS * std::sqrt(p.driver.VAS / b->VF), 1e-6);
    }
    EXPECT_FALSE(BandPass4FromTargets(p.driver, 0.2, -20));
}

TEST(BandPass6, BothPortsRadiateAndTheBandRisesAndFalls) {
    const BoxProject p = Project(Woofer());
    const AcousticModel m(*BandPass6System(p, 60, 35, 30, 80, Port(80), Port(90), 7));
    EXPECT_LT(m.LevelDb(3), -40);
    EXPECT_LT(m.LevelDb(3000), -40);
    EXPECT_GT(m.At(35).port_speed[kRear], 0);
    EXPECT_GT(m.At(80).port_speed[kFront], 0);
    ASSERT_TRUE(BandPassKeysOf(m));
}

PassiveRadiator Radiator() {
    PassiveRadiator r;
    r.SP = 0.05;
    r.MMP = 120;
    r.FP = 18;
    return r;
}

TEST(PassiveRadiator, NotchAtItsOwnResonanceAndTuningAsSmallGivesIt) {
    const BoxProject p = Project(Woofer());
    for (double added : {0.0, 60.0, 200.0}) {
        PassiveRadiator r = Radiator();
        r.added = added;
        const double vb = 50;
        const AcousticModel m(*RadiatorSystem(p, vb, r, 0));
        const std::optional<RadiatorKeys> k = RadiatorKeysOf(m);
        ASSERT_TRUE(k);
        // Small (1974): the notch at fP = 1 / (2 pi sqrt(MMP CMP)) with the
        // added mass; the box's tuning w^2 = wB^2 + wP^2, wB^2 = 1 / (CAB MAP).
        const RadiatorElements e = *RadiatorElementsOf(r);
        const double fp = 1 / (2 * kPi * std::sqrt(e.MMP * e.CMP));
        const double rho = kAirDensity, c = kSoundSpeed;
        const double cab = vb / 1000 / (rho * c * c), map = e.MMP / (e.SP * e.SP);
        const double fb = std::sqrt(1 / (cab * map)) / (2 * kPi);
        EXPECT_NEAR(k->NOTCH_F / fp, 1, 1e-6) << added;
        EXPECT_NEAR(k->FB / std::hypot(fb, fp), 1, 1e-6) << added;
        EXPECT_GT(k->XPR_MAX, 0);
        // The added mass for a tuning gives that tuning back.
        PassiveRadiator tuned = Radiator();
        tuned.added = *AddedMassForTuning(Radiator(), vb, k->FB);
        EXPECT_NEAR(tuned.added, added, 1e-6 * (1 + added));
    }
    EXPECT_FALSE(AddedMassForTuning(Radiator(), 50, 200));
}

// The mass a tuning asks for is each radiator's, however many there are:
// the box made with it is tuned there.
TEST(PassiveRadiator, AddedMassForTuningIsEachRadiatorsWhateverTheirCount) {
    const BoxProject p = Project(Woofer());
    const double vb = 50, fb = 30;
    for (int count : {1, 2, 4}) {
        PassiveRadiator r = Radiator();
        r.count = count;
        r.added = *AddedMassForTuning(r, vb, fb);
        const std::optional<RadiatorKeys> k = RadiatorKeysOf(AcousticModel(*RadiatorSystem(p, vb, r, 0)));
        ASSERT_TRUE(k) << count;
        EXPECT_NEAR(k->FB / fb, 1, 1e-6) << count;
    }
}

// The radiator's own tuning, read back off a curve a few digits short,
// needs no added mass: it is no refusal; a tuning a hair's breadth too
// high for its mass still is.
TEST(PassiveRadiator, ItsOwnTuningToTheLastDigitsNeedsNoAddedMass) {
    const RadiatorElements e = *RadiatorElementsOf(Radiator());
    const double rho = kAirDensity, c = kSoundSpeed, vb = 50;
    const double cab = vb / 1000 / (rho * c * c), cap = e.CMP * e.SP * e.SP;
    const double own = std::sqrt((1 / cab + 1 / cap) / (e.MMP / (e.SP * e.SP))) / (2 * kPi);
    for (double off : {-1e-9, 0.0, 1e-9}) {
        const Result<double> added = AddedMassForTuning(Radiator(), vb, own * (1 + off));
        ASSERT_TRUE(added) << off;
        EXPECT_NEAR(*added, 0, 1e-4) << off;
    }
    EXPECT_FALSE(AddedMassForTuning(Radiator(), vb, own * 1.001));
}

TEST(SeveralDrivers, ParallelIsOneDriverOfNTimesTheArea) {
    for (int n : {1, 2, 3, 4}) {
        const DriverElements one = Woofer();
        const ModelDriver a = ModelDriverOf(*CombinedDriver(one, {n, Wiring::Parallel, false}), 0);
        const ModelDriver o = ModelDriverOf(one, 0);
        EXPECT_NEAR(a.FS, o.FS, 1e-9 * o.FS);
        EXPECT_NEAR(a.QT, o.QT, 1e-12);
        EXPECT_NEAR(a.VAS, n * o.VAS, 1e-9 * o.VAS);
        EXPECT_NEAR(a.RE, o.RE / n, 1e-12);
        EXPECT_NEAR(a.SD, n * o.SD, 1e-12);
        EXPECT_NEAR(a.MMS, n * o.MMS, 1e-12);
        // In series: N times the impedance, the same FS and Q.
        const ModelDriver s = ModelDriverOf(*CombinedDriver(one, {n, Wiring::Series, false}), 0);
        EXPECT_NEAR(s.RE, n * o.RE, 1e-12);
        EXPECT_NEAR(s.FS, o.FS, 1e-9 * o.FS);
        EXPECT_NEAR(s.QT, o.QT, 1e-12);
    }
}

TEST(SeveralDrivers, IsobaricPairHalvesVasAndImpedance) {
    const DriverElements one = Woofer();
    const DriverElements pair = *CombinedDriver(one, {1, Wiring::Parallel, true});
    const ModelDriver a = ModelDriverOf(pair, 0), o = ModelDriverOf(one, 0);
    EXPECT_NEAR(a.FS, o.FS, 1e-9 * o.FS);
    EXPECT_NEAR(a.QT, o.QT, 1e-12);
    EXPECT_NEAR(a.VAS, o.VAS / 2, 1e-9 * o.VAS);
    EXPECT_NEAR(pair.MMS, 2 * one.MMS, 1e-12);
    EXPECT_NEAR(a.RE, o.RE / 2, 1e-12);
    EXPECT_NEAR(a.RES, o.RES / 2, 1e-9 * o.RES);
}

TEST(Ports, PipeResonanceAndEndCorrections) {
    const double c = kSoundSpeed;
    struct Case { PortEnds ends; double per_radius; };
    for (const Case k : {Case{PortEnds::BothFlanged, 1.70}, Case{PortEnds::FlangedAndFree, 1.46},
                         Case{PortEnds::BothFree, 1.22}}) {
        PortGeometry p = Port(100);
        p.ends = k.ends;
        const double leff = 0.1 + k.per_radius * 0.05;
        EXPECT_NEAR(PortResonanceHz(p), c / (2 * leff), 1e-9);
        // The length cut for a tuning gives the tuning back.
        p.LT = PortLengthForTuningMm(p, 60, 32);
        EXPECT_NEAR(HelmholtzTuningHz(p, 60), 32, 1e-9);
    }
    // A slot takes the corrections of the round port of its area.
    PortGeometry slot;
    slot.W = 200;
    slot.H = 50;
    EXPECT_NEAR(PortRadius(slot), std::sqrt(0.01 / kPi), 1e-12);
}

TEST(Refusals, EachNamesTheInput) {
    const BoxProject p = Project(Woofer());
    PortGeometry none = Port(80);
    none.count = 0;
    PortGeometry flat;
    flat.W = 200;
    flat.H = 0;
    PassiveRadiator light = Radiator();
    light.MMP = 1;
    struct Case { std::optional<Reason> why; const char* names; };
    const Case cases[] = {
        {BandPass4System(p, 30, 20, 60, none, 0).why(), "port"},
        {BandPass4System(p, 30, 20, 60, flat, 0).why(), "slot height"},
        {RadiatorSystem(p, 50, light, 0).why(), "air it replaces"},
        {CombinedDriver(Woofer(), {0, Wiring::Parallel, false}).why(), "number of drivers"},
    };
    for (const Case& c : cases) EXPECT_NE(c.why->text.find(c.names), std::string::npos) << c.why->text;
}

}  // namespace
}  // namespace tvk
