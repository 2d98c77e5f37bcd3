// The four reflex graphs: titles, labels, flags and the search for XMAX
// and FXM along the excursion curve.
#include <cmath>

#include <gtest/gtest.h>

#include "domain/excursion_scale.h"
#include "domain/high_pass.h"
#include "domain/vented_box_curves.h"
#include "programs/tvkreflx/places.h"
#include "programs/tvkreflx/reflex_graph.h"
#include "tests/plot/picture_text.h"
#include "tests/tvkreflx/reflex_fixture.h"

namespace tvk {
namespace {

// Draws the graphs of the reference driver in a vented box set to the B4 alignment, then reads
// back text by character cell, curves by pixel and the results left in w. SetUp runs the base
// fixture first and then asserts that the alignment is obtained, so a failure there keeps the test
// body from running. The tests change a few fields of w and call DrawGraph, which also writes to
// w: it can raise FLM and sets the flags and the excursion results. Tests that draw repeatedly on
// one w therefore set again whatever an earlier draw may have changed.
struct B4Graph : ReferenceDriver {
    void SetUp() override {
        ReferenceDriver::SetUp();
        ASSERT_EQ(TryAlignment(w, Alignment::B4), AlignmentFit::Obtained);
    }
    std::string Title(int length, int column) { return CellText(w.plot.screen(), 1, column, length); }
};

TEST_F(B4Graph, TitlesNameTheTypeOfAStandardAlignmentOnly) {
    struct {
        DesignState state;
        int type;
        const char* title;
        // Titles are centred on 80 columns, with halves rounded up: 31 characters give (80 - 31) /
        // 2 = 24.5, so column 25, and 24 characters give 28.
        int column;
    } cases[] = {
        {DesignState::StandardAlignment, 1, "RISPOSTA IN FREQUENZA REFLEX B4", 25},
        {DesignState::StandardAlignment, 2, "RISPOSTA ED ESCURSIONE REFLEX B4", 24},
        {DesignState::StandardAlignment, 3, "RISPOSTA REFLEX B4 E CHIUSA", 27},  // 26.5 rounds up
        {DesignState::StandardAlignment, 4, "RISP. ED ESC. REFLEX B4 E CHIUSA", 24},
        {DesignState::Variant, 1, "RISPOSTA IN FREQUENZA REFLEX", 26},
        {DesignState::Variant, 3, "RISPOSTA REFLEX E CHIUSA", 28},
        {DesignState::Variant, 4, "RISP. ED ESC. REFLEX E CHIUSA", 26},
    };
    for (const auto& c : cases) {
        w.state = c.state;
        EXPECT_EQ(GraphTitle(w, c.type), c.title);
        DrawGraph(w, c.type);
        EXPECT_EQ(Title(int(std::string(c.title).size()), c.column), c.title) << c.title;
    }
}

TEST_F(B4Graph, ExcursionLabelsOnEveryType) {
    for (int type = 1; type <= 4; ++type) {
        DrawGraph(w, type);
        EXPECT_EQ(CellText(w.plot.screen(), 13, 3, 4), "16mm") << type;
        EXPECT_EQ(CellText(w.plot.screen(), 17, 3, 4), "5 mm") << type;
        EXPECT_EQ(CellText(w.plot.screen(), 15, 3, 3), " 80") << type;
    }
}

TEST_F(B4Graph, ExcursionSearchFromTheMusicLimit) {
    struct {
        float FLM;
        float FLMAfter, XMAX, FXM;
    } cases[] = {
        {20, 20, 36.6f, 20.0f},  // the largest excursion at the first sample above FLM
        {0, 20, 36.6f, 20.0f},   // FLM raised to 20 Hz
        {40, 40, 13.8f, 49.8f},
    };
    // FLM is set anew for each case because the draw may have raised it. From 40 Hz the maximum
    // lies at 49.8 Hz, well past the start, so this case fails if the search merely takes its
    // first sample.
    for (const auto& c : cases) {
        w.project.FLM = c.FLM;
        DrawGraph(w, kGraphExcursion);
        EXPECT_TRUE(w.ExcursionFlag);
        EXPECT_EQ(w.project.FLM, c.FLMAfter);
        EXPECT_NEAR(w.excursion.XMAX, c.XMAX, 0.05f) << c.FLM;
        EXPECT_NEAR(w.excursion.FXM, c.FXM, 0.05f) << c.FLM;
    }
}

TEST_F(B4Graph, MusicLimitBeyondTheCurveReportsNoExcursion) {
    w.project.FLM = 20;
    DrawGraph(w, kGraphFourCurves);
    // The flag must be true here, or the false expected after the second draw would not show that
    // the draw cleared it.
    ASSERT_TRUE(w.ExcursionFlag);
    w.project.FLM = 198;  // above the last sample, 197.6 Hz
    DrawGraph(w, kGraphFourCurves);
    EXPECT_FALSE(w.ExcursionFlag);
    EXPECT_EQ(w.project.FLM, 198.0f);
}

TEST_F(B4Graph, FlagsOfEachType) {
    for (int type : {2, 1, 4, 3}) {
        w.GraphFlag = false;
        // Preset to true so that types 1 and 3, which have no excursion curve, must clear it.
        w.ExcursionFlag = true;
        DrawGraph(w, type);
        EXPECT_TRUE(w.GraphFlag);
        EXPECT_EQ(w.ExcursionFlag, type == 2 || type == 4) << type;
    }
    EXPECT_NEAR(w.closed.FC, 45.67f, 0.005f);
}

TEST_F(B4Graph, FourCurvesOnTheirReferenceRows) {
    DrawGraph(w, kGraphFourCurves);
    const Picture& pic = w.plot.screen();
    const PlotScales& s = w.plot.scales();
    const VentedBoxFilter box = MakeVentedBoxFilter(w.driver, w.box.VB, w.box.FB, w.box.QL, w.QT, w.pi, 0);
    const float FPK = PeakForceAt(w.project.PMAX, w.driver.BL, w.series.RTOT, 0).FPK;
    const float X0 = ExcursionScale(FPK, Stiffness(w.pi, w.driver.FS, w.driver.MSKG, 0), 0);
    const float X0c = ExcursionScale(FPK, Stiffness(w.pi, w.closed.FC, w.driver.MSKG, 0), 0);
    // A magnitude of 1 falls on the reference row and each factor of ten moves the point 64 rows:
    // 0.1 lies 64 rows lower, 0.5 lies 19 rows lower.
    auto row = [](float reference, float h) { return int(std::lround(reference - 64 * std::log10(h))); };
    // The responses hang from the row of SPLA, the excursions from the row
    // of 5 mm; at 102 Hz they stand apart.
    const int x = 205;
    // The frequency is derived from the pixel column, not the reverse, so the curves are evaluated
    // just where the pixels are read.
    const float f = s.Frequency(float(x));
    EXPECT_TRUE(pic.Get(x, row(s.y0, ReflexResponse(box, f, 0))));
    EXPECT_TRUE(pic.Get(x, row(132, ReflexExcursion(box, f, X0, 0))));
    EXPECT_TRUE(pic.Get(x, row(s.y0, HighPassMagnitude(f, w.closed.FC, w.closed.QTC, 0))));
    EXPECT_TRUE(pic.Get(x, row(132, ClosedExcursion(w.closed.FC, w.closed.QTC, f, X0c, 0))));
    EXPECT_EQ(t.graphics.enters, 1);
}

// The project keeps FLM as the excursion curve raised it when the closed
// box of the same volume fails after it.
TEST_F(B4Graph, AFailureAfterTheExcursionCurveKeepsTheRaisedMusicLimit) {
    w.project.FLM = 0;
    w.driver.QES = 0;
    try {
        DrawGraph(w, kGraphFourCurves);
        // Without this line a draw that throws nothing would pass unnoticed, as FLM would be
        // raised to 20 all the same.
        ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.place, reflex_places::kClosedBox);
    }
    EXPECT_EQ(w.project.FLM, 20.0f);
}

TEST_F(B4Graph, AFailingCurveLeavesTheGraphicsScreen) {
    w.project.PMAX = -100;  // no drive voltage
    EXPECT_THROW(DrawGraph(w, kGraphExcursion), Failure);
    // The exception alone is not relied on to restore the screen: the caller abandons the plot,
    // after which both the plot and the fixture's graphics must be inactive.
    w.plot.Abandon();
    EXPECT_FALSE(w.plot.InGraphics());
    EXPECT_FALSE(t.graphics.active);
}

}  // namespace
}  // namespace tvk
