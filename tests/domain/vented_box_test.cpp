// The reflex examples to the last bit: the added resistance, the three
// alignments, the port, the excursion scale, the curves of the B4 box and
// the closed box it is compared with; and the search for the largest
// excursion along a curve's samples.
#include "domain/vented_box.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/failure.h"
#include "domain/closed_box.h"
#include "domain/excursion_scale.h"
#include "domain/excursion_search.h"
#include "domain/high_pass.h"
#include "domain/series_resistance.h"
#include "domain/vented_box_curves.h"
#include "tests/domain/pinned.h"
#include "tests/support/reference_drivers.h"

namespace tvk {
namespace {

constexpr int kPlace = 7;

float Db(float h) { return 20.0f * std::log10(h); }

// The reflex woofer with RA in series: its level and its total Q.
struct WithResistance {
    explicit WithResistance(float RA)
        : s(SeriesResistanceOf(d, RA, kPlace)), QT(ParallelQ(d.QMS, s.QE, kPlace)) {}
    Driver d = reference::ReflexWoofer();
    SeriesResistance s;
    float QT;
};

TEST(AddedResistanceExample, RaisesTheQAndLowersTheLevel) {
    const WithResistance none(0), one(1);
    ExpectPinned({
        {"QE, RA 0", none.s.QE, 0x1.99999ap-2f, "0.4"},
        {"QT, RA 0", none.QT, 0x1.69696ap-2f, "0.3529"},
        {"RTOT, RA 1", one.s.RTOT, 0x1.cp+2f, "7"},
        {"QE, RA 1", one.s.QE, 0x1.dddddep-2f, "0.4667"},
        {"QT, RA 1", one.QT, 0x1.9d89dap-2f, "0.4038"},
        {"level drop, RA 1", none.s.SPLA - one.s.SPLA, 0x1.56c5p+0f, "1.34"},
    });
    // Without RA the level is the driver's own, 20 log10(P283 / 20 uPa).
    EXPECT_EQ(none.s.SPLA, 0x1.77eae8p+6f);
}

struct AlignmentExample {
    const char* name;
    float RA;
    Alignment type;
    AlignmentFit fit;
    float QTAL, KQ, FB, F3, VB;  // exact
    const char *qtal, *kq, *fb, *f3, *vb;  // as printed; nullptr: not printed
};

TEST(AlignmentExample, EachTypeAtQl5) {
    const AlignmentExample cases[] = {
        {"QB3", 0, Alignment::QB3, AlignmentFit::Obtained, 0x1.7e681ap-3f, 0x1.1e9b4cp-2f, 0x1.10fcd2p+5f,
         0x1.6384cap+5f, 0x1.41e0acp+5f, "0.18672", "0.27989", "34.12", "44.44", "40.2"},
        {"B4", 0, Alignment::B4, AlignmentFit::Obtained, 0x1.a8b9dap-2f, 0x1.618d42p+0f, 0x1.1a0b6ap+5f,
         0x1.1a0b6ap+5f, 0x1.2f9904p+6f, "0.41477", "1.38106", "35.26", "35.26", "75.9"},
        {"C4", 0, Alignment::C4, AlignmentFit::Obtained, 0x1.40efb2p-1f, 0x1.93bdcp+1f, 0x1.1b0696p+5f,
         0x1.d692aap+4f, 0x1.f14f34p+6f, "0.62683", "3.1542", "35.38", "29.41", "124.3"},
        {"B4 with RA 1", 1, Alignment::B4, AlignmentFit::Obtained, 0x1.a8b9dap-2f, 0x1.0e09dep+0f, 0x1.ecfc4ap+4f,
         0x1.ecfc4ap+4f, 0x1.8d7d58p+6f, "0.41477", "1.0548", "30.81", "30.81", "99.4"},
    };
    for (const AlignmentExample& c : cases) {
        SCOPED_TRACE(c.name);
        const WithResistance driver(c.RA);
        const AlignmentResult r = FitAlignment(c.type, 5, driver.QT, driver.d.FS, driver.d.VAS, kPlace);
        EXPECT_EQ(r.fit, c.fit);
        EXPECT_EQ(r.QL, 5.0f);
        ExpectPinned({
            {"QTAL", r.QTAL, c.QTAL, c.qtal},
            {"KQ", r.KQ, c.KQ, c.kq},
            {"FB", r.FB, c.FB, c.fb},
            {"F3", r.F3, c.F3, c.f3},
            {"VB", r.VB, c.VB, c.vb},
        });
    }
}

TEST(AlignmentExample, RefusalsAndTheRaisedQlOfC4) {
    // QB3 with RA 1: KQ below the window, QT too high.
    const WithResistance one(1), none(0);
    const AlignmentResult qb3 = FitAlignment(Alignment::QB3, 5, one.QT, one.d.FS, one.d.VAS, kPlace);
    EXPECT_EQ(qb3.fit, AlignmentFit::QtTooHigh);
    ExpectPinned({{"KQ", qb3.KQ, 0x1.b5d034p-3f, "0.21378"}});
    EXPECT_EQ(qb3.VB, 0.0f);
    // C4 at QL 2.1 works at 2.4: refused without RA (QT too low), obtained
    // with RA 1, where the volume term 0.485 - 1.15 / QL is about 0.0058.
    const AlignmentResult low = FitAlignment(Alignment::C4, 2.1f, none.QT, none.d.FS, none.d.VAS, kPlace);
    EXPECT_EQ(low.fit, AlignmentFit::QtTooLow);
    EXPECT_EQ(low.QL, 2.4f);
    const AlignmentResult c4 = FitAlignment(Alignment::C4, 2.1f, one.QT, one.d.FS, one.d.VAS, kPlace);
    EXPECT_EQ(c4.fit, AlignmentFit::Obtained);
    EXPECT_EQ(c4.QL, 2.4f);
    ExpectPinned({
        {"VB", c4.VB, 0x1.4c2174p+12f, "5314.1"},
        {"VB KQ / VAS", c4.VB / (one.d.VAS / c4.KQ), 0x1.56da9cp+7f, "171.4"},
    });
    EXPECT_EQ(AlignmentName(Alignment::C4), "C4");
}

// The window of KQ holds its bounds: QT set so that QTAL / QT is exactly 2
// or 1/2, and one step beyond.
TEST(AlignmentExample, KqWindowIncludesItsBounds) {
    const Driver d = reference::ReflexWoofer();
    const float QTAL = 1.0f / (2.6109662f - 1.0f / 5.0f);
    const struct {
        float QT;
        AlignmentFit fit;
    } cases[] = {
        {QTAL * 0.5f, AlignmentFit::Obtained},
        {QTAL * 2.0f, AlignmentFit::Obtained},
        {std::nextafter(QTAL * 0.5f, 0.0f), AlignmentFit::QtTooLow},
        {std::nextafter(QTAL * 2.0f, 1.0f), AlignmentFit::QtTooHigh},
    };
    for (const auto& c : cases) {
        const AlignmentResult r = FitAlignment(Alignment::B4, 5, c.QT, d.FS, d.VAS, kPlace);
        EXPECT_EQ(r.fit, c.fit) << "QT " << c.QT << " KQ " << r.KQ;
    }
}

TEST(PortTube, DefaultDiameterRoundsDown) {
    EXPECT_EQ(DefaultPortDiameter(100, kPlace), 41.0f);  // INT(40.82) + 1
    EXPECT_EQ(DefaultPortDiameter(200, kPlace), 82.0f);  // INT(81.65) + 1
    EXPECT_EQ(DefaultPortDiameter(0, kPlace), 1.0f);
}

TEST(PortTube, LengthRoundsDownAndTheShortestTubeIs18mm) {
    struct {
        float DT, FB, VB;
        float LT;
        bool realizable;
    } cases[] = {
        {50, 35.26f, 75.9f, 21, true},         // raw 62.58: INT(20.08) + 1
        {80, 50, 100, -7, false},              // INT(-7.53) + 1: down to minus infinity
        {40, 40, 2362.0f / 51.5f, 18, true},   // INT(17.5) + 1
        {40, 40, 2362.0f / 50.5f, 17, false},
        {40, 40, 2, 1148, true},               // 1181 - 34 is whole: the + 1 still applies
    };
    for (const auto& c : cases) {
        const PortLength p = ComputePortLength(c.DT, c.FB, c.VB, kPlace);
        EXPECT_EQ(p.LT, c.LT) << c.DT << " " << c.FB << " " << c.VB;
        EXPECT_EQ(p.realizable, c.realizable) << c.DT << " " << c.FB << " " << c.VB;
    }
}

TEST(ExcursionScaleExample, FullPowerAgainstTheDriversStiffness) {
    const WithResistance driver(0);
    const PeakForce force = PeakForceAt(100, driver.d.BL, driver.s.RTOT, kPlace);
    const float stiffness = Stiffness(ComputePi(), driver.d.FS, driver.d.MSKG, kPlace);
    ExpectPinned({
        {"VMAX", force.VMAX, 0x1.c48c6p+4f, "28.28"},
        {"FPK", force.FPK, 0x1.aaaaaap+5f, "53.33"},
        {"stiffness", stiffness, 0x1.634e48p+9f, "710.6"},
        {"X0", ExcursionScale(force.FPK, stiffness, kPlace), 0x1.2c35fep+6f, "75.05"},
    });
}

TEST(ExcursionScaleExample, NegativePowerFailsInsteadOfANaN) {
    try {
        static_cast<void>(PeakForceAt(-1, 8, 6, kPlace));
        FAIL() << "no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.number, kIllegalFunctionCall);
        EXPECT_EQ(f.place, kPlace);
    }
}

// The B4 box of the reflex woofer at QL 5, its filter and its excursion
// scale at 100 W.
struct B4Box : ::testing::Test {
    WithResistance driver{0};
    float pi = ComputePi();
    AlignmentResult b4 = FitAlignment(Alignment::B4, 5, driver.QT, driver.d.FS, driver.d.VAS, kPlace);
    VentedBoxFilter box = MakeVentedBoxFilter(driver.d, b4.VB, b4.FB, 5, driver.QT, pi, kPlace);
    float X0 = ExcursionScale(PeakForceAt(100, driver.d.BL, driver.s.RTOT, kPlace).FPK,
                              Stiffness(pi, driver.d.FS, driver.d.MSKG, kPlace), kPlace);
};

TEST_F(B4Box, ResponseAndExcursionAtTheListedFrequencies) {
    struct {
        float f, dB, mm;
    } cases[] = {{20, -19.6f, 37.7f}, {30, 0, 14.9f}, {50, -0.2f, 13.8f}, {100, -0.15f, 5.8f}};
    for (const auto& c : cases) {
        if (c.dB) {
            EXPECT_NEAR(Db(ReflexResponse(box, c.f, kPlace)), c.dB, 0.05f) << c.f;
        }
        EXPECT_NEAR(5 * ReflexExcursion(box, c.f, X0, kPlace), c.mm, 0.05f) << c.f;
    }
    EXPECT_NEAR(Db(ReflexResponse(box, b4.FB, kPlace)), -3.15f, 0.005f);
    // -3 dB a little above FB; the excursion is least near FB.
    EXPECT_LT(Db(ReflexResponse(box, 35.4f, kPlace)), -3.0f);
    EXPECT_GT(Db(ReflexResponse(box, 35.6f, kPlace)), -3.0f);
    EXPECT_NEAR(5 * ReflexExcursion(box, b4.FB, X0, kPlace), 7.6f, 0.1f);
}

TEST_F(B4Box, CurveValuesToTheLastBit) {
    ExpectPinned({
        {"ALFA", box.ALFA, 0x1.5149d8p+0f, "1.3175"},
        {"response at 20 Hz", ReflexResponse(box, 20, kPlace), 0x1.abdab4p-4f, "0.10446"},
        {"response at FB", ReflexResponse(box, b4.FB, kPlace), 0x1.643c32p-1f, "0.69577"},
        {"response at 100 Hz", ReflexResponse(box, 100, kPlace), 0x1.f70126p-1f, "0.98243"},
        {"excursion at 20 Hz", ReflexExcursion(box, 20, X0, kPlace), 0x1.e26dd6p+2f, "7.538"},
        {"excursion at 30 Hz", ReflexExcursion(box, 30, X0, kPlace), 0x1.7ceaeep+1f, "2.976"},
        {"excursion at 50 Hz", ReflexExcursion(box, 50, X0, kPlace), 0x1.61045p+1f, "2.758"},
        {"excursion at 100 Hz", ReflexExcursion(box, 100, X0, kPlace), 0x1.2a7f8ap+0f, "1.166"},
    });
}

TEST_F(B4Box, ClosedBoxOfTheSameVolume) {
    const Driver& d = driver.d;
    const float QE = SeriesElectricalQ(d.QES, driver.s.RTOT, d.RE, kPlace);
    const SealedBox closed = SealedBoxOfVolume(d.VAS, d.FS, ParallelQ(d.QMS, QE, kPlace), b4.VB, kPlace);
    EXPECT_EQ(closed.ALFA, box.ALFA);
    ExpectPinned({
        {"FC", closed.FC, 0x1.6d5cdap+5f, "45.67"},
        {"QTC", closed.QTC, 0x1.1318bcp-1f, "0.5373"},
        {"response at FC", HighPassMagnitude(closed.FC, closed.FC, closed.QTC, kPlace), 0x1.1318bcp-1f, "0.5373"},
        {"response at 20 Hz", HighPassMagnitude(20, closed.FC, closed.QTC, kPlace), 0x1.562b9ep-3f, "0.16708"},
    });
    EXPECT_NEAR(Db(HighPassMagnitude(closed.FC, closed.FC, closed.QTC, kPlace)), -5.4f, 0.05f);
    EXPECT_NEAR(Db(HighPassMagnitude(20, closed.FC, closed.QTC, kPlace)), -15.5f, 0.05f);
    // Far below its corner the sealed cone moves as in free air at X0.
    const float X0c = ExcursionScale(PeakForceAt(100, d.BL, driver.s.RTOT, kPlace).FPK,
                                     Stiffness(pi, closed.FC, d.MSKG, kPlace), kPlace);
    EXPECT_NEAR(5 * ClosedExcursion(closed.FC, closed.QTC, 0.01f, X0c, kPlace), X0c, 1e-3f);
}

// Samples 2 pixels apart with FLM at x 100.4: the sample at 101 sets the
// reference, FXM is FLM itself until a larger excursion (a smaller row)
// takes over; a tie keeps the earlier sample.
TEST(ExcursionSearch, FromTheMusicLimitTheLargestExcursionWins) {
    struct Sample {
        int x;
        float f, y;
    };
    struct {
        const char* name;
        std::initializer_list<Sample> samples;
        float XMAX, FXM;
    } cases[] = {
        {"samples below FLM do not count", {{97, 18, 100}, {99, 19, 100}, {101, 21, 132}, {103, 22, 140}}, 5, 40},
        {"a larger excursion takes over", {{101, 21, 150}, {103, 22, 132}, {105, 23, 140}}, 5, 22},
        {"a tie keeps the earlier", {{101, 21, 132}, {103, 22, 132}}, 5, 40},
    };
    for (const auto& c : cases) {
        ExcursionSearch search(40, 100.4f);
        for (const Sample& s : c.samples) search.Sample(s.x, s.f, s.y);
        const std::optional<ExcursionPeak> peak = search.Finish(kPlace);
        ASSERT_TRUE(peak) << c.name;
        EXPECT_EQ(peak->XMAX, c.XMAX) << c.name;  // row 132 is 5 mm
        EXPECT_EQ(peak->FXM, c.FXM) << c.name;
    }
    // One row up is 0.3125 dB more.
    ExcursionSearch up(40, 100.4f);
    up.Sample(101, 21, 131);
    EXPECT_EQ(up.Finish(kPlace)->XMAX, 5 * std::pow(10.0f, 0.3125f / 20.0f));
}

TEST(ExcursionSearch, NothingToReportBeyondTheLastSampleAndFlmRaisedTo20) {
    ExcursionSearch search(198, 260.0f);
    search.Sample(249, 195, 100);
    search.Sample(251, 197.6f, 100);
    EXPECT_FALSE(search.Finish(kPlace));
    EXPECT_EQ(SearchedMusicLimit(0), 20.0f);
    EXPECT_EQ(SearchedMusicLimit(19.99f), 20.0f);
    EXPECT_EQ(SearchedMusicLimit(40), 40.0f);
}

}  // namespace
}  // namespace tvk
