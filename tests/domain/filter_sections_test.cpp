// The filters before the driver against their textbook responses: the
// high-pass families at and below their corners, the Linkwitz transform on
// a closed box, the peaking equaliser at its centre and an octave away,
// and the cascade they make together.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "domain/analog_sections.h"
#include "domain/closed_box_analyses.h"
#include "domain/equaliser_sections.h"
#include "domain/filter_chain.h"
#include "domain/high_pass_filter.h"

namespace tvk {
namespace {

std::complex<double> At(double f) { return {0, 2 * std::numbers::pi * f}; }

double LevelDb(const std::vector<AnalogSection>& sections, double f) {
    return 20 * std::log10(std::abs(CascadeAt(sections, At(f))));
}

const double kMinus3dB = -10 * std::log10(2.0);
const double kDbPerOctave = 20 * std::log10(2.0);  // 6.02 dB per order

// Levels of each high-pass of corner 1 kHz, at the corner, an octave below
// and two octaves below; the Bessel figures are scipy's Bessel high-pass
// normalised to -3 dB at its corner, the others |H| = 1 / sqrt(1 + (fc / f)^2n)
// and its square for the Linkwitz-Riley, as scipy's
// analog filters give them to six decimals.
struct Levels {
    HighPassFamily family;
    int order;
    double at_corner, octave_below, two_octaves_below;
};

TEST(HighPassFilter, LevelsAtAndBelowTheCorner) {
    const Levels table[] = {
        {HighPassFamily::Butterworth, 1, kMinus3dB, -6.989700, -12.304489},
        {HighPassFamily::Butterworth, 2, kMinus3dB, -12.304489, -24.099331},
        {HighPassFamily::Butterworth, 3, kMinus3dB, -18.129134, -36.124660},
        {HighPassFamily::Butterworth, 4, kMinus3dB, -24.099331, -48.164866},
        {HighPassFamily::Bessel, 1, kMinus3dB, -6.989700, -12.304489},
        {HighPassFamily::Bessel, 2, kMinus3dB, -9.815283, -20.361170},
        {HighPassFamily::Bessel, 3, kMinus3dB, -12.000283, -27.845180},
        {HighPassFamily::Bessel, 4, kMinus3dB, -13.405395, -34.433638},
        {HighPassFamily::LinkwitzRiley, 2, 2 * kMinus3dB, -13.979400, -24.608978},
        {HighPassFamily::LinkwitzRiley, 4, 2 * kMinus3dB, -24.608978, -48.198662},
    };
    for (const Levels& c : table) {
        SCOPED_TRACE(std::to_string(int(c.family)) + " order " + std::to_string(c.order));
        const std::vector<AnalogSection> hp = HighPassSections({c.family, c.order, 1000});
        EXPECT_NEAR(LevelDb(hp, 1000), c.at_corner, 1e-6);
        EXPECT_NEAR(LevelDb(hp, 500), c.octave_below, 1e-6);
        EXPECT_NEAR(LevelDb(hp, 250), c.two_octaves_below, 1e-6);
        EXPECT_NEAR(LevelDb(hp, 1e6), 0, 1e-5);  // the pass band, far above
    }
}

// Far below the corner every family falls at 6n dB an octave.
TEST(HighPassFilter, FallsSixDbAnOctavePerOrderInTheStopBand) {
    for (HighPassFamily family : {HighPassFamily::Butterworth, HighPassFamily::Bessel, HighPassFamily::LinkwitzRiley}) {
        for (int order = kLowestFilterOrder; order <= kHighestFilterOrder; ++order) {
            if (!HasOrder(family, order)) continue;
            SCOPED_TRACE(std::to_string(int(family)) + " order " + std::to_string(order));
            const std::vector<AnalogSection> hp = HighPassSections({family, order, 20});
            EXPECT_NEAR(LevelDb(hp, 0.02) - LevelDb(hp, 0.01), order * kDbPerOctave, 1e-4);
        }
    }
}

TEST(HighPassFilter, OrdersOutsideTheFamilyHaveNoSections) {
    const std::pair<HighPassFamily, int> absent[] = {
        {HighPassFamily::Butterworth, 0}, {HighPassFamily::Butterworth, 5}, {HighPassFamily::Bessel, 0},
        {HighPassFamily::Bessel, 5},      {HighPassFamily::LinkwitzRiley, 1}, {HighPassFamily::LinkwitzRiley, 3},
    };
    for (auto [family, order] : absent) {
        EXPECT_FALSE(HasOrder(family, order)) << int(family) << " " << order;
        EXPECT_TRUE(HighPassSections({family, order, 20}).empty());
    }
}

// The closed box of (F0, Q0) with its transform is the closed box of
// (FP, QP), in level and in phase.
TEST(LinkwitzTransform, TurnsTheClosedBoxIntoTheWantedOne) {
    auto box = [](double fc, double q) {
        ClosedBoxValues v;
        v.FC = v.FCF = fc;
        v.QTC = v.QTCF = q;
        v.QMC = v.QMCF = 5;
        v.RE = 6, v.BL = 7.5, v.MSKG = 0.02, v.PMAX = 100, v.FLM = 10, v.SPLA = 88;
        return ClosedBoxResponse(v, Absorbent::Without);
    };
    const LinkwitzTransform transforms[] = {{45, 0.9, 25, 0.707}, {60, 1.2, 30, 0.5}, {35, 0.6, 40, 1.0}};
    for (const LinkwitzTransform& t : transforms) {
        SCOPED_TRACE(t.F0);
        const BoxResponse built = box(t.F0, t.Q0), wanted = box(t.FP, t.QP);
        const std::vector<AnalogSection> lt{LinkwitzSection(t)};
        for (double f : {2.0, 10.0, 25.0, 45.0, 100.0, 1000.0}) {
            const std::complex<double> shaped = built.transfer(f) * CascadeAt(lt, At(f));
            EXPECT_NEAR(std::abs(shaped / wanted.transfer(f) - 1.0), 0, 1e-12) << f;
        }
    }
}

struct Peak {
    ParametricEq eq;
    double f;
    double gain_db;
    double within_db;
};

TEST(ParametricEq, GainAtTheCentreAndNoneAnOctaveAwayAtHighQ) {
    const Peak table[] = {
        {{50, 10, 6}, 50, 6, 1e-12},
        {{50, 10, 6}, 25, 0, 0.05},
        {{50, 10, 6}, 100, 0, 0.05},
        {{60, 2, -3}, 60, -3, 1e-12},
        {{60, 2, -3}, 6000, 0, 1e-3},
        {{60, 2, -3}, 0.6, 0, 1e-3},
        {{40, 0.7, 24}, 40, 24, 1e-12},
        {{40, 0.7, 0}, 33, 0, 1e-12},
    };
    for (const Peak& p : table) {
        SCOPED_TRACE(std::to_string(p.eq.HZ) + ":" + std::to_string(p.eq.Q) + ":" + std::to_string(p.eq.DB));
        EXPECT_NEAR(LevelDb({PeakingSection(p.eq)}, p.f), p.gain_db, p.within_db) << p.f;
    }
    // A dip undoes the peak of the same centre, Q and size.
    const std::vector<AnalogSection> both{PeakingSection({50, 3, 6}), PeakingSection({50, 3, -6})};
    for (double f : {20.0, 50.0, 70.0}) EXPECT_NEAR(LevelDb(both, f), 0, 1e-12);
}

TEST(FilterChain, CascadesTheHighPassTransformAndEqualisersButNotTheRoom) {
    FilterChain chain;
    EXPECT_TRUE(chain.empty());
    EXPECT_TRUE(InputSections(chain).empty());
    chain.high_pass = HighPassFilter{HighPassFamily::Butterworth, 3, 20};
    chain.linkwitz = LinkwitzTransform{45, 0.9, 25, 0.707};
    chain.equalisers = {{60, 2, -3}, {120, 4, 2}};
    chain.room = RoomGain{30, 10};
    const std::vector<AnalogSection> sections = InputSections(chain);
    ASSERT_EQ(sections.size(), 2u + 1 + 2);
    for (double f : {10.0, 20.0, 60.0, 120.0}) {
        const std::complex<double> parts = CascadeAt(HighPassSections(*chain.high_pass), At(f)) *
                                           CascadeAt({LinkwitzSection(*chain.linkwitz)}, At(f)) *
                                           CascadeAt({PeakingSection(chain.equalisers[0])}, At(f)) *
                                           CascadeAt({PeakingSection(chain.equalisers[1])}, At(f));
        EXPECT_NEAR(std::abs(CascadeAt(sections, At(f)) / parts - 1.0), 0, 1e-12);
    }
    EXPECT_DOUBLE_EQ(RoomGainDb(chain, 15), 10);
    chain.room.reset();
    EXPECT_EQ(RoomGainDb(chain, 15), 0);
}

}  // namespace
}  // namespace tvk
