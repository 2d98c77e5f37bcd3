// The analyses of the band-passes and the passive-radiator box: the ports'
// air speed on the side that has them, the chambers' tunings, the power
// the cone's and the radiators' excursion allow, the outside of both
// chambers, and the radiator sized from a standard alignment.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "domain/driver_array.h"
#include "domain/model_analyses.h"
#include "tests/support/model_fixtures.h"

namespace tvk {
namespace {

constexpr double kPi = std::numbers::pi;

BoxProject Project() { return testing::WooferProject(0, 200, 15, 8); }
PortGeometry Port(double dt) { return testing::RoundPort(dt); }

PassiveRadiator Radiator(double fp, double added = 0) {
    PassiveRadiator r;
    r.SP = 0.05, r.MMP = 120, r.FP = fp, r.QMP = 6, r.added = added;
    return r;
}

TEST(ModelAnalyses, PortsTuningsAndChambersOfEachBandPass) {
    const BoxProject p = Project();
    const AcousticSystem four = *BandPass4System(p, 40, 25, 55, Port(80), 7);
    const AcousticSystem six = *BandPass6System(p, 60, 35, 30, 80, Port(80), Port(90), 7);
    struct Case {
        const char* name;
        const AcousticSystem& s;
        std::optional<double> fbr, fbf;
    };
    for (const Case& c : {Case{"4th order", four, std::nullopt, 55}, Case{"6th order", six, 35, 80}}) {
        const AcousticModel m(c.s);
        const ModelAnalyses a = AnalyseModel(m);
        ASSERT_EQ(bool(a.tuning_hz[kRear]), bool(c.fbr)) << c.name;
        if (c.fbr) {
            EXPECT_NEAR(*a.tuning_hz[kRear], *c.fbr, 1e-9) << c.name;
        }
        ASSERT_TRUE(a.tuning_hz[kFront]) << c.name;
        EXPECT_NEAR(*a.tuning_hz[kFront], *c.fbf, 1e-9) << c.name;
        // A port's air is fastest near its chamber's tuning.
        EXPECT_EQ(bool(a.port_speed[kRear]), bool(c.fbr)) << c.name;
        ASSERT_TRUE(a.port_speed[kFront]) << c.name;
        EXPECT_GT(a.port_speed[kFront]->VP_MAX, 0) << c.name;
        ASSERT_TRUE(a.group_delay && a.cone && a.P_XLIN) << c.name;
        EXPECT_EQ(*a.P_XLIN, a.cone->P_XLIN) << c.name;
        EXPECT_FALSE(a.impedance.Z_PEAKS.empty()) << c.name;

        const ChamberPorts ports{c.fbr ? std::optional<PortGeometry>(Port(80)) : std::nullopt,
                                 c.fbr ? Port(90) : Port(80)};
        const auto boxes = ChamberDimensions(c.s, ports, BoxShape{}, 3, 220);
        ASSERT_TRUE(boxes[kRear] && boxes[kFront]) << c.name;
        // The driver takes its room in the rear chamber, each port in its own.
        const double rear_tube = c.fbr ? kPi / 4 * 0.8 * 0.8 * 1.0 : 0;  // dmc: DT 80 mm, LT 100 mm
        EXPECT_NEAR(boxes[kRear]->volume, c.s.rear->VB + 3 + rear_tube, 1e-9) << c.name;
        EXPECT_GT(boxes[kFront]->volume, c.s.front->VB) << c.name;
    }
}

TEST(ModelAnalyses, TheRadiatorsExcursionLimitsThePowerWhenItReachesItsXlinFirst) {
    AcousticSystem s = *RadiatorSystem(Project(), 40, Radiator(18, 60), 7);
    struct Case {
        std::optional<double> xlin_pr;
        bool radiator_limits;
    };
    for (const Case c : {Case{std::nullopt, false}, Case{30, false}, Case{2, true}}) {
        s.XLIN_PR = c.xlin_pr;
        const AcousticModel m(s);
        const ModelAnalyses a = AnalyseModel(m);
        ASSERT_TRUE(a.radiator[kRear] && a.cone && a.P_XLIN);
        EXPECT_FALSE(a.radiator[kFront]);
        EXPECT_EQ(bool(a.radiator[kRear]->P_XLIN_PR), bool(c.xlin_pr));
        if (c.radiator_limits) {
            EXPECT_LT(*a.radiator[kRear]->P_XLIN_PR, a.cone->P_XLIN);
            EXPECT_EQ(*a.P_XLIN, *a.radiator[kRear]->P_XLIN_PR);
            EXPECT_TRUE(*a.XLIN_EXCEEDED);
        } else {
            EXPECT_EQ(*a.P_XLIN, a.cone->P_XLIN);
        }
        // Near the box's tuning the radiator moves most: its XLIN lowers
        // the largest level there, never raises it.
        s.XLIN_PR.reset();
        const AcousticModel cone_only(s);
        s.XLIN_PR = c.xlin_pr;
        const double f = a.radiator[kRear]->XPR_MAX_F;
        if (c.radiator_limits) {
            EXPECT_LT(*LargestLevelDb(m, f), *LargestLevelDb(cone_only, f) - 1);
        } else {
            EXPECT_NEAR(*LargestLevelDb(m, f), *LargestLevelDb(cone_only, f), 1e-12);
        }
    }
    s.rated.XLIN.reset();
    s.XLIN_PR.reset();
    EXPECT_FALSE(LargestLevelDb(AcousticModel(s), 30));
    EXPECT_FALSE(ChamberDimensions(s, {}, BoxShape{}, 3, 220)[kFront]);
}

// A radiator of the port's acoustic mass on a suspension far softer than
// the box's air is the alignment's port: the two boxes' responses agree.
TEST(ModelAnalyses, RadiatorFromAnAlignmentTunesTheBoxAsItsPort) {
    BoxProject p = Project();
    // Each alignment with a driver whose QT it reaches at QL 7.
    for (const auto& [type, qt] : {std::pair{Alignment::QB3, 0.3}, std::pair{Alignment::B4, 0.3},
                                  std::pair{Alignment::C4, 0.45}}) {
        SCOPED_TRACE(std::string(AlignmentName(type)));
        p.driver.QT = qt;
        PassiveRadiator r = Radiator(0.01);
        r.MMP = 20;
        r.QMP = 0;
        const Result<RadiatorAlignment> a = RadiatorFromAlignment(p.driver, type, 7, r);
        ASSERT_TRUE(a) << a.why().text;
        EXPECT_GT(a->added_g, 0);
        r.added = a->added_g;
        const AcousticModel radiator(*RadiatorSystem(p, a->VB, r, 7));
        AcousticSystem vented = radiator.system();
        vented.rear->radiator.reset();
        vented.rear->vent_tuning = a->FB;
        const AcousticModel port(vented);
        for (double f : {8.0, 20.0, 35.0, 60.0, 200.0})
            EXPECT_NEAR(std::abs(radiator.At(f).transfer / port.At(f).transfer - 1.0), 0, 1e-5) << f;
    }
    PassiveRadiator heavy = Radiator(18);
    heavy.MMP = 5000;
    const Result<RadiatorAlignment> refused = RadiatorFromAlignment(p.driver, Alignment::B4, 7, heavy);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.why().text.find("heavier"), std::string::npos) << refused.why().text;
}

}  // namespace
}  // namespace tvk
