// The quantities of the added resistance and the alignments, as the reflex
// designer takes them into its design.
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "programs/tvkreflx/port_length.h"
#include "tests/tvkreflx/reflex_fixture.h"

namespace tvk {
namespace {

using RaDependents = ReferenceDriver;

TEST_F(RaDependents, AddedResistanceRaisesTheQAndLowersTheLevel) {
    const float level = 20.0f * std::log10(w.driver.P283 * 50000.0f);
    EXPECT_NEAR(w.series.RTOT, 6.0f, 1e-6f);
    EXPECT_NEAR(w.series.QE, 0.4f, 1e-6f);
    EXPECT_NEAR(w.QT, 0.35294f, 5e-5f);
    EXPECT_NEAR(w.series.SPLA, level, 1e-4f);

    WithResistance(1);
    EXPECT_NEAR(w.series.RTOT, 7.0f, 1e-6f);
    EXPECT_NEAR(w.series.QE, 0.46667f, 5e-5f);
    EXPECT_NEAR(w.QT, 0.40385f, 5e-5f);
    EXPECT_NEAR(level - w.series.SPLA, 1.34f, 0.005f);
}

struct AlignmentCase {
    float RA;
    Alignment type;
    AlignmentFit fit;
    float QTAL, KQ, FB, F3, VB;  // 0: not checked
};

std::string AlignmentCaseName(const ::testing::TestParamInfo<AlignmentCase>& info) {
    const char* const names[] = {"QB3", "B4", "C4"};
    return std::string(names[int(info.param.type)]) + "_RA" + std::to_string(int(info.param.RA));
}

class Alignments : public ReferenceDriver, public ::testing::WithParamInterface<AlignmentCase> {};

TEST_P(Alignments, FitToTheDriverAtQL5) {
    const AlignmentCase& c = GetParam();
    WithResistance(c.RA);
    EXPECT_EQ(TryAlignment(w, c.type), c.fit);
    if (c.QTAL) {
        EXPECT_NEAR(w.box.QTAL, c.QTAL, 5e-5f);
    }
    if (c.KQ) {
        EXPECT_NEAR(w.box.KQ, c.KQ, 5e-5f);
    }
    if (c.FB) {
        EXPECT_NEAR(w.box.FB, c.FB, 0.005f);
        EXPECT_NEAR(w.box.F3, c.F3, 0.005f);
        EXPECT_NEAR(w.box.VB, c.VB, 0.05f);
    }
    EXPECT_EQ(w.box.QL, 5.0f);
    EXPECT_EQ(w.state, c.fit == AlignmentFit::Obtained ? DesignState::StandardAlignment : DesignState::None);
}

INSTANTIATE_TEST_SUITE_P(
    ReferenceDriver, Alignments,
    ::testing::Values(AlignmentCase{0, Alignment::QB3, AlignmentFit::Obtained, 0.18672f, 0.27989f, 34.12f, 44.44f, 40.2f},
                      AlignmentCase{0, Alignment::B4, AlignmentFit::Obtained, 0.41477f, 1.38106f, 35.26f, 35.26f, 75.9f},
                      AlignmentCase{0, Alignment::C4, AlignmentFit::Obtained, 0.62683f, 3.1542f, 35.38f, 29.41f, 124.3f},
                      AlignmentCase{1, Alignment::QB3, AlignmentFit::QtTooHigh, 0, 0.21378f, 0, 0, 0},
                      AlignmentCase{1, Alignment::B4, AlignmentFit::Obtained, 0, 0, 30.81f, 30.81f, 99.4f}),
    AlignmentCaseName);

using AlignmentRules = ReferenceDriver;

TEST_F(AlignmentRules, KqWindowIncludesItsBounds) {
    // QT set so that QTAL / QT is exactly 2 or 1/2, and one step beyond.
    const float QTAL = 1.0f / (2.6109662f - 1.0f / 5.0f);
    struct {
        float QT;
        AlignmentFit fit;
    } cases[] = {
        {QTAL * 0.5f, AlignmentFit::Obtained},
        {QTAL * 2.0f, AlignmentFit::Obtained},
        {std::nextafter(QTAL * 0.5f, 0.0f), AlignmentFit::QtTooLow},
        {std::nextafter(QTAL * 2.0f, 1.0f), AlignmentFit::QtTooHigh},
    };
    for (const auto& c : cases) {
        w.QT = c.QT;
        EXPECT_EQ(TryAlignment(w, Alignment::B4), c.fit) << "QT " << c.QT << " KQ " << w.box.KQ;
    }
}

TEST_F(AlignmentRules, C4RaisesQlTo24EvenWhenRefused) {
    // With RA 0 the driver's QT is below half of what C4 at QL 2.4 calls for.
    w.box.QL = 2.1f;
    EXPECT_EQ(TryAlignment(w, Alignment::C4), AlignmentFit::QtTooLow);
    EXPECT_EQ(w.box.QL, 2.4f);
    EXPECT_EQ(w.state, DesignState::None);
    EXPECT_EQ(w.box.VB, 0.0f);

    // With RA 1 it is obtained at QL 2.4, where the volume term
    // 0.485 - 1.15 / QL is only about 0.0058.
    w.box.QL = 2.1f;
    WithResistance(1);
    ASSERT_EQ(TryAlignment(w, Alignment::C4), AlignmentFit::Obtained);
    EXPECT_EQ(w.box.QL, 2.4f);
    EXPECT_NEAR(w.box.VB / (w.driver.VAS / w.box.KQ), 171.4f, 0.5f);

    // QB3 and B4 never change QL.
    w.box.QL = 2.1f;
    TryAlignment(w, Alignment::B4);
    TryAlignment(w, Alignment::QB3);
    EXPECT_EQ(w.box.QL, 2.1f);
}

TEST_F(AlignmentRules, OnlyANewTypeClearsTheGraphFlag) {
    TryAlignment(w, Alignment::B4);
    w.GraphFlag = true;
    TryAlignment(w, Alignment::B4);
    EXPECT_TRUE(w.GraphFlag);
    TryAlignment(w, Alignment::C4);
    EXPECT_FALSE(w.GraphFlag);
    EXPECT_EQ(w.LastAlignmentType, Alignment::C4);
    // A refusal is no alignment: the last type stays.
    w.GraphFlag = true;
    WithResistance(1);
    EXPECT_EQ(TryAlignment(w, Alignment::QB3), AlignmentFit::QtTooHigh);
    EXPECT_EQ(w.LastAlignmentType, Alignment::C4);
    EXPECT_TRUE(w.GraphFlag);
}

TEST(PortTube, LengthAndItsText) {
    TestPlatform t;
    ReflexDesign w{t.platform};
    struct {
        float DT, FB, VB;
        float LT;
        const char* text;
    } cases[] = {
        {50, 35.26f, 75.9f, 21, " 21"},        // INT(20.08) + 1
        {80, 50, 100, -7, " IRR. "},           // INT(-7.53) + 1: down to minus infinity
        {40, 40, 2362.0f / 51.5f, 18, " 18"},  // INT(17.5) + 1: the shortest tube
        {40, 40, 2362.0f / 50.5f, 17, " IRR. "},
        {40, 40, 2, 1148, " 1148"},            // 1181 - 34 is whole: the + 1 still applies
    };
    for (const auto& c : cases) {
        w.box.DT = c.DT;
        w.box.FB = c.FB;
        w.box.VB = c.VB;
        UpdatePortLength(w);
        EXPECT_EQ(w.box.LT, c.LT) << c.DT << " " << c.FB << " " << c.VB;
        EXPECT_EQ(w.LTText, c.text);
    }
}

}  // namespace
}  // namespace tvk
