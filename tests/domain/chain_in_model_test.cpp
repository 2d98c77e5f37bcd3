// The signal chain at the acoustic model's input: a filter moves the
// level, the cone, the port's air and the largest level together, the
// room's gain the level alone, and the drive by volts sets the level and
// the excursion as the amplifier's voltage does.
#include <gtest/gtest.h>

#include <cmath>

#include "domain/amplifier_drive.h"
#include "domain/design_systems.h"
#include "domain/equaliser_sections.h"
#include "domain/high_pass_filter.h"
#include "domain/model_response.h"
#include "domain/model_search.h"

namespace tvk {
namespace {

VentedBoxValues Vented() {
    VentedBoxValues v;
    v.FS = 28, v.QT = 0.38, v.QMS = 4.2, v.QES = 0.42, v.QL = 7, v.VB = 90, v.VAS = 110, v.FB = 31;
    v.DT = 75, v.LT = 120, v.SD = 0.034, v.RE = 6.1, v.RA = 0, v.BL = 8.3, v.MSKG = 0.024;
    v.PMAX = 100, v.FLM = 10, v.SPLA = 89;
    v.rated.XLIN = 5;
    return v;
}

double Db(std::complex<double> h) { return 20 * std::log10(std::abs(h)); }

TEST(ChainInTheModel, HighPassMovesLevelExcursionPortSpeedAndLargestLevelTogether) {
    const AcousticSystem bare = VentedBoxSystem(Vented());
    AcousticSystem guarded = bare;
    guarded.cascade = HighPassSections({HighPassFamily::Butterworth, 2, 20});
    const AcousticModel a(bare), b(guarded);
    const BoxResponse ra = ResponseOf(bare, true), rb = ResponseOf(guarded, true);
    // Below the corner the unloaded cone runs away under the port's
    // tuning; the filter takes the level and the cone down by the same
    // factor.  The largest level never rises: where the cone still limits
    // it, it stays; where PMAX now does (far below the corner), it falls.
    for (double f : {5.0, 8.0, 12.0, 16.0}) {
        const ModelPoint p = a.At(f), q = b.At(f);
        const double fall = Db(q.transfer) - Db(p.transfer);
        EXPECT_LT(fall, -3) << f;
        EXPECT_NEAR(20 * std::log10(q.excursion_mm / p.excursion_mm), fall, 1e-9) << f;
        EXPECT_NEAR(20 * std::log10(q.port_speed[kRear] / p.port_speed[kRear]), fall, 1e-9) << f;
        EXPECT_LE(*MaxSplDb(rb, f), *MaxSplDb(ra, f) + 1e-9) << f;
    }
    EXPECT_LT(*MaxSplDb(rb, 5), *MaxSplDb(ra, 5) - 1);
    // From FLM up the excursion's peak lay below the corner: the filter
    // lowers it, and P_XLIN rises.
    const std::optional<MaxSplLimits> la = ModelSearch(a).MaxSpl(), lb = ModelSearch(b).MaxSpl();
    ASSERT_TRUE(la && lb);
    EXPECT_LT(lb->XMAX, la->XMAX);
    EXPECT_GT(lb->P_XLIN, la->P_XLIN);
    // Far above the corner nothing moves.
    EXPECT_NEAR(Db(b.At(2000).transfer), Db(a.At(2000).transfer), 1e-6);
}

TEST(ChainInTheModel, RoomGainMovesTheLevelAlone) {
    const AcousticSystem bare = VentedBoxSystem(Vented());
    AcousticSystem in_room = bare;
    in_room.room_gain_db = 6;
    const AcousticModel a(bare), b(in_room);
    for (double f : {15.0, 31.0, 80.0}) {
        EXPECT_NEAR(b.LevelDb(f) - a.LevelDb(f), 6, 1e-12) << f;
        EXPECT_DOUBLE_EQ(b.At(f).excursion_mm, a.At(f).excursion_mm) << f;
        EXPECT_DOUBLE_EQ(b.At(f).port_speed[kRear], a.At(f).port_speed[kRear]) << f;
    }
    EXPECT_DOUBLE_EQ(ModelSearch(b).MaxSpl()->P_XLIN, ModelSearch(a).MaxSpl()->P_XLIN);
}

// The transform of a closed box of (F0, Q0) is, through the whole model
// (level, phase and group delay), the closed box of (FP, QP).
TEST(ChainInTheModel, LinkwitzTransformOfAClosedBoxIsTheWantedHighPass) {
    auto box = [](double fc, double q) {
        ClosedBoxValues v;
        v.FC = v.FCF = fc, v.QTC = v.QTCF = q, v.QMC = v.QMCF = 5;
        v.RE = 6, v.BL = 7.5, v.MSKG = 0.02, v.PMAX = 100, v.FLM = 10, v.SPLA = 88;
        return ClosedBoxSystem(v, Absorbent::Without);
    };
    for (const LinkwitzTransform t : {LinkwitzTransform{45, 0.9, 25, 0.707}, LinkwitzTransform{60, 1.2, 30, 0.5}}) {
        AcousticSystem built = box(t.F0, t.Q0);
        built.cascade = {LinkwitzSection(t)};
        const AcousticModel shaped(built), wanted(box(t.FP, t.QP));
        for (double f : {5.0, 25.0, 45.0, 200.0}) {
            const ModelPoint p = shaped.At(f), q = wanted.At(f);
            EXPECT_NEAR(std::abs(p.transfer / q.transfer - 1.0), 0, 1e-12) << t.F0 << " at " << f;
            EXPECT_NEAR(p.group_delay_s, q.group_delay_s, 1e-12) << t.F0 << " at " << f;
        }
    }
}

// A vented box driven at 2.83 V and at its amplifier's 20 V: the model's
// level lies 20 log10(20 / 2.83) dB higher at 20 V at every frequency, as
// the drive's level says, and the cone moves as the voltage.
TEST(ChainInTheModel, DriveByVoltsSetsTheLevelAndTheExcursion) {
    AcousticSystem rated = VentedBoxSystem(Vented()), amplified = rated;
    rated.PMAX = RatedPowerW({kRatingVolts});
    amplified.PMAX = RatedPowerW({20});
    const BoxResponse at_rating = ResponseOf(rated, true), at_volts = ResponseOf(amplified, true);
    const double louder = LevelAtDriveDb(rated.SPLA, {20}) - LevelAtDriveDb(rated.SPLA, {kRatingVolts});
    EXPECT_NEAR(louder, 20 * std::log10(20 / kRatingVolts), 1e-12);
    for (double f : {20.0, 40.0, 300.0}) {
        EXPECT_NEAR(SplAtPmaxDb(at_volts, f) - SplAtPmaxDb(at_rating, f), louder, 1e-9) << f;
        EXPECT_NEAR(at_volts.excursion_mm(f) / at_rating.excursion_mm(f), 20 / kRatingVolts, 1e-12) << f;
        EXPECT_NEAR(at_volts.port_speed(f) / at_rating.port_speed(f), 20 / kRatingVolts, 1e-12) << f;
    }
}

}  // namespace
}  // namespace tvk
