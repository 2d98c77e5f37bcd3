// The closed-box response curves on the plot screen.
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "platform/memory/test_platform.h"
#include "programs/tvkclose/closed_box_graph.h"
#include "core/failure.h"

namespace tvk {
namespace {

// The worked example: SPLA 93.28 dB, both resonances at 80 Hz, Q(1) 1.0097
// and Q(2) 0.8062.
struct GraphFixture : ::testing::Test {
    TestPlatform t;
    ClosedBoxDesign w{t.platform};
    void SetUp() override {
        w.box.SPLA = 93.284f;
        w.box.F = {80, 80};
        w.box.Q = {1.0097f, 0.8062f};
        DrawClosedBoxGraph(w);
    }
    // The row a curve of magnitude h takes at frequency f, as drawn.
    int RowOf(float f, float q) const {
        const double y0 = 180 - (93.284 - 60) * 3.2;
        const double v = double(f) / 80.0;
        const double h = v * v / std::sqrt((v * v - 1) * (v * v - 1) + v * v / double(q * q));
        return int(std::lround(y0 - 64 * std::log10(h)));
    }
};

TEST_F(GraphFixture, TwoCurvesAroundTheLevelWithAbsorbent) {
    EXPECT_TRUE(w.graph_flag);
    EXPECT_TRUE(w.plot.InGraphics());
    EXPECT_NEAR(w.plot.scales().y0, 73.5f, 0.05f);
    const Picture& pic = w.plot.screen();
    // The samples nearest 80 Hz: x 187 (78.9 Hz) and x 189 (81.2 Hz).
    EXPECT_NEAR(w.plot.scales().Frequency(187), 78.9f, 0.05f);
    EXPECT_NEAR(w.plot.scales().Frequency(189), 81.2f, 0.05f);
    for (int x : {187, 189}) {
        const float f = w.plot.scales().Frequency(float(x));
        const int upper = RowOf(f, 1.0097f), lower = RowOf(f, 0.8062f);
        EXPECT_TRUE(pic.Get(x, upper)) << "empty box at x " << x << " row " << upper;
        EXPECT_TRUE(pic.Get(x, lower)) << "with absorbent at x " << x << " row " << lower;
        // The empty box stands about at the reference row; the absorbent
        // lowers it by some 6 pixels (1.87 dB) at resonance.
        EXPECT_NEAR(upper, 73, 1);
        EXPECT_NEAR(lower - upper, 6, 1);
        EXPECT_FALSE(pic.Get(x, upper - 3)) << "nothing above the curves at x " << x;
    }
    // Near 20 Hz, some 24 dB down from 93 dB, the curve is still inside the
    // window (x 93 is the first sample clear of the 20 Hz grid line).
    EXPECT_TRUE(pic.Get(93, RowOf(w.plot.scales().Frequency(93), 1.0097f)));
}

TEST_F(GraphFixture, CapturedForTheSecondShowing) {
    ASSERT_EQ(t.graphics.kept.size(), 1u);
    EXPECT_EQ(w.store.Width(), 640);
    EXPECT_EQ(w.store.Height(), 200);
    // The second showing puts back exactly the captured picture.
    w.plot.Abandon();
    w.plot.ShowStoredPlot();
    const Picture& shown = w.plot.screen();
    const Picture& kept = t.graphics.kept[0];
    EXPECT_EQ(0, std::memcmp(shown.bits, kept.bits, sizeof shown.bits));
}

TEST(ClosedBoxGraph, LowSensitivityStartsTheCurveWhereItReachesTheWindow) {
    TestPlatform t;
    ClosedBoxDesign w{t.platform};
    w.box.SPLA = 71;  // the low end falls below 60 dB
    w.box.F = {80, 80};
    w.box.Q = {0.7f, 0.7f};
    DrawClosedBoxGraph(w);
    const Picture& pic = w.plot.screen();
    // Near 20 Hz the level is some 24 dB down, under the frame: nothing but
    // the horizontal grid in that column.
    for (int y = 21; y < 180; ++y) {
        if (y % 16 == 4) continue;  // a level grid line
        EXPECT_FALSE(pic.Get(93, y)) << "row " << y;
    }
    // Near 200 Hz the curve is inside the window, close to the 71 dB row (145).
    EXPECT_TRUE(pic.Get(251, 145) || pic.Get(251, 146));
}

TEST(ClosedBoxGraph, AFailingCurveBringsTheResultScreenBackBeforeTheMessage) {
    // A quality factor of 0 divides by zero in the first curve.
    TestPlatform t;
    ClosedBoxDesign w{t.platform};
    w.box.SPLA = 90;
    w.box.FC = w.box.FCF = 80;
    w.box.F = {80, 80};
    w.box.Q = {0, 0.5f};
    try {
        DrawClosedBoxGraph(w);
        ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.number, kDivisionByZero);
        EXPECT_EQ(f.place, 500);
    }
    EXPECT_FALSE(w.plot.InGraphics());
    EXPECT_EQ(t.graphics.leaves, t.graphics.enters);
    EXPECT_TRUE(t.graphics.kept.empty());  // nothing captured
    // The text screen as the menu left it: frame, results, inputs, menu.
    EXPECT_EQ(t.RowBytes(2).substr(2, 14), " CASSA CHIUSA ");
    EXPECT_EQ(t.RowBytes(4).substr(1, 12), " DATI CASSA ");
    EXPECT_EQ(t.RowBytes(7).substr(1, 37), "FREQ. DI RISONANZA  (Hz)   FC = 80.00");
    EXPECT_EQ(t.RowBytes(15).substr(1, 31), "POT. INSTALL.  (W/8 ohm)  PI = ");
    EXPECT_EQ(t.RowBytes(20).substr(2, 20), "1) STAMPA DATI CASSA");
}

}  // namespace
}  // namespace tvk
