// The alignments, the port, the excursion scale and the curve values.
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "programs/tvkreflx/port_excursion.h"
#include "programs/tvkreflx/reflex_curves.h"
#include "tests/tvkreflx/reflex_fixture.h"
#include "core/checked_math.h"

namespace tvk {
namespace {

float Db(float h) { return 20.0f * std::log10(h); }

using RaDependents = ReferenceDriver;

TEST_F(RaDependents, AddedResistanceRaisesTheQAndLowersTheLevel) {
    const float level = 20.0f * std::log10(w.driver.P283 * 50000.0f);
    EXPECT_NEAR(w.RTOT, 6.0f, 1e-6f);
    EXPECT_NEAR(w.QE, 0.4f, 1e-6f);
    EXPECT_NEAR(w.QT, 0.35294f, 5e-5f);
    EXPECT_NEAR(w.SPLA, level, 1e-4f);

    WithResistance(1);
    EXPECT_NEAR(w.RTOT, 7.0f, 1e-6f);
    EXPECT_NEAR(w.QE, 0.46667f, 5e-5f);
    EXPECT_NEAR(w.QT, 0.40385f, 5e-5f);
    EXPECT_NEAR(level - w.SPLA, 1.34f, 0.005f);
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
    EXPECT_EQ(FitAlignment(w, c.type), c.fit);
    if (c.QTAL) {
        EXPECT_NEAR(w.QTAL, c.QTAL, 5e-5f);
    }
    if (c.KQ) {
        EXPECT_NEAR(w.KQ, c.KQ, 5e-5f);
    }
    if (c.FB) {
        EXPECT_NEAR(w.FB, c.FB, 0.005f);
        EXPECT_NEAR(w.F3, c.F3, 0.005f);
        EXPECT_NEAR(w.VB, c.VB, 0.05f);
    }
    EXPECT_EQ(w.QL, 5.0f);
    EXPECT_EQ(w.DesignState, c.fit == AlignmentFit::Obtained ? kStandardAlignment : kNoDesign);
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
        EXPECT_EQ(FitAlignment(w, Alignment::B4), c.fit) << "QT " << c.QT << " KQ " << w.KQ;
    }
}

TEST_F(AlignmentRules, C4RaisesQlTo24EvenWhenRefused) {
    // With RA 0 the driver's QT is below half of what C4 at QL 2.4 calls for.
    w.QL = 2.1f;
    EXPECT_EQ(FitAlignment(w, Alignment::C4), AlignmentFit::QtTooLow);
    EXPECT_EQ(w.QL, 2.4f);
    EXPECT_EQ(w.DesignState, kNoDesign);
    EXPECT_EQ(w.VB, 0.0f);

    // With RA 1 it is obtained at QL 2.4, where the volume term
    // 0.485 - 1.15 / QL is only about 0.0058.
    w.QL = 2.1f;
    WithResistance(1);
    ASSERT_EQ(FitAlignment(w, Alignment::C4), AlignmentFit::Obtained);
    EXPECT_EQ(w.QL, 2.4f);
    EXPECT_NEAR(w.VB / (w.driver.VAS / w.KQ), 171.4f, 0.5f);

    // QB3 and B4 never change QL.
    w.QL = 2.1f;
    FitAlignment(w, Alignment::B4);
    FitAlignment(w, Alignment::QB3);
    EXPECT_EQ(w.QL, 2.1f);
}

TEST_F(AlignmentRules, OnlyANewTypeClearsTheGraphFlag) {
    FitAlignment(w, Alignment::B4);
    w.GraphFlag = 1;
    FitAlignment(w, Alignment::B4);
    EXPECT_EQ(w.GraphFlag, 1);
    FitAlignment(w, Alignment::C4);
    EXPECT_EQ(w.GraphFlag, 0);
    EXPECT_EQ(w.LastAlignmentType, "C4");
    // A refusal is no alignment: the last type stays.
    w.GraphFlag = 1;
    WithResistance(1);
    EXPECT_EQ(FitAlignment(w, Alignment::QB3), AlignmentFit::QtTooHigh);
    EXPECT_EQ(w.LastAlignmentType, "C4");
    EXPECT_EQ(w.GraphFlag, 1);
}

TEST(PortTube, DefaultDiameterRoundsDown) {
    EXPECT_EQ(DefaultPortDiameter(100), 41.0f);  // INT(40.82) + 1
    EXPECT_EQ(DefaultPortDiameter(200), 82.0f);  // INT(81.65) + 1
    EXPECT_EQ(DefaultPortDiameter(0), 1.0f);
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
        w.DT = c.DT;
        w.FB = c.FB;
        w.VB = c.VB;
        ComputePortLength(w);
        EXPECT_EQ(w.LT, c.LT) << c.DT << " " << c.FB << " " << c.VB;
        EXPECT_EQ(w.LTText, c.text);
    }
}

using Excursion = ReferenceDriver;

TEST_F(Excursion, ScaleAtFullPower) {
    const float stiffness = Stiffness(w.pi, w.driver.FS, w.driver.MSKG);
    EXPECT_NEAR(stiffness, 710.6f, 0.05f);
    EXPECT_NEAR(ExcursionScale(w, stiffness), 75.05f, 0.01f);
    EXPECT_NEAR(w.VMAX, 28.28f, 0.005f);
    EXPECT_NEAR(w.FPK, 53.33f, 0.005f);
}

TEST_F(Excursion, NegativePowerFailsInsteadOfANaN) {
    w.PMAX = -1;
    try {
        ExcursionScale(w, 710.6f);
        FAIL() << "no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.number, kIllegalFunctionCall);
    }
}

// The B4 box of the reference driver at QL 5.
struct B4Box : ReferenceDriver {
    VentedBox box;
    float X0 = 0;
    void SetUp() override {
        ReferenceDriver::SetUp();
        ASSERT_EQ(FitAlignment(w, Alignment::B4), AlignmentFit::Obtained);
        box = MakeVentedBox(w);
        X0 = ExcursionScale(w, Stiffness(w.pi, w.driver.FS, w.driver.MSKG));
    }
};

TEST_F(B4Box, ResponseAndExcursionAtTheListedFrequencies) {
    struct {
        float f, dB, mm;
    } cases[] = {{20, -19.6f, 37.7f}, {30, 0, 14.9f}, {50, -0.2f, 13.8f}, {100, -0.15f, 5.8f}};
    for (const auto& c : cases) {
        if (c.dB) {
            EXPECT_NEAR(Db(ReflexResponse(box, c.f)), c.dB, 0.05f) << c.f;
        }
        EXPECT_NEAR(5 * ReflexExcursion(box, c.f, X0), c.mm, 0.05f) << c.f;
    }
    EXPECT_NEAR(Db(ReflexResponse(box, w.FB)), -3.15f, 0.005f);
    // -3 dB a little above FB; the excursion is least near FB.
    EXPECT_LT(Db(ReflexResponse(box, 35.4f)), -3.0f);
    EXPECT_GT(Db(ReflexResponse(box, 35.6f)), -3.0f);
    EXPECT_NEAR(5 * ReflexExcursion(box, w.FB, X0), 7.6f, 0.1f);
}

TEST_F(B4Box, ClosedBoxOfTheSameVolume) {
    ComputeClosedBox(w, box);
    EXPECT_NEAR(box.ALFA, 1.3175f, 5e-5f);
    EXPECT_NEAR(w.FC, 45.67f, 0.005f);
    EXPECT_NEAR(w.QTC, 0.5373f, 5e-5f);
    EXPECT_NEAR(Db(ClosedResponse(w.FC, w.QTC, w.FC)), -5.4f, 0.05f);
    EXPECT_NEAR(Db(ClosedResponse(w.FC, w.QTC, 20)), -15.5f, 0.05f);
    // Far below its corner the sealed cone moves as in free air at X0.
    const float X0c = ExcursionScale(w, Stiffness(w.pi, w.FC, w.driver.MSKG));
    EXPECT_NEAR(5 * ClosedExcursion(w.FC, w.QTC, 0.01f, X0c), X0c, 1e-3f);
}

}  // namespace
}  // namespace tvk
