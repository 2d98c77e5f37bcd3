// The scales of a plot file, the cutting of curves at the frame and the
// cleaning of texts.
#include <gtest/gtest.h>

#include <cmath>

#include "plot_file/plot_axes.h"
#include "plot_file/plot_scene.h"

namespace tvk {
namespace {

// Checks the calculations behind a plot without writing a picture: axis scales and pixel
// positions, the cutting of curves and the cleaning of texts. Grid lines and curve pieces are
// first flattened into one string, so a single comparison covers their number, order and values.
// In the grid string, a line without a label appears as its frequency in parentheses. Most other
// tests walk a table of inputs and expected results, and no state is shared between tests.
std::string Lines(double from, double to) {
    std::string s;
    for (const FrequencyLine& l : FrequencyLines(from, to)) {
        if (!s.empty()) s += ' ';
        if (l.label.empty()) s.append("(").append(AxisNumber(l.hz)).append(")");
        else s += l.label;
    }
    return s;
}

TEST(PlotAxes, FrequencyGridAtOneTwoFiveAndEveryTenHertzBelowAHundred) {
    EXPECT_EQ(Lines(10, 1000), "10 20 (30) (40) 50 (60) (70) (80) (90) 100 200 500 1k");
    EXPECT_EQ(Lines(20, 20000), "20 (30) (40) 50 (60) (70) (80) (90) 100 200 500 1k 2k 5k 10k 20k");
    EXPECT_EQ(Lines(3, 150), "5 10 20 (30) (40) 50 (60) (70) (80) (90) 100");
    EXPECT_EQ(Lines(150, 100000), "200 500 1k 2k 5k 10k 20k 50k 100k");
}

TEST(PlotAxes, FrequencyAxisIsLogarithmicAcrossTheFrame) {
    PlotAxes a;
    a.frame = {100, 50, 1100, 750};
    a.from_hz = 10;
    a.to_hz = 1000;
    EXPECT_DOUBLE_EQ(a.X(10), 100);
    // 100 Hz is one of the two decades from 10 to 1000, so it lies halfway across the 1000 pixels:
    // 100 + 500 = 600.
    EXPECT_DOUBLE_EQ(a.X(100), 600);
    EXPECT_DOUBLE_EQ(a.X(1000), 1100);
}

TEST(PlotAxes, LevelScale) {
    const struct {
        // An empty top and bottom leave the range to be chosen from the highest value; -12.5 + 5 =
        // -7.5 rounds up to -5, with the bottom 50 dB below.
        std::optional<double> highest, top, bottom;
        double want_top, want_bottom, want_step;
    } cases[] = {
        {88.4, {}, {}, 95, 45, 5},     // 5 dB above the highest rounded up
        {90, {}, {}, 95, 45, 5},       // a multiple of 5 is not rounded further
        {-12.5, {}, {}, -5, -55, 5},
        {{}, {}, {}, 110, 60, 5},      // nothing known
        {88, 100, 40, 100, 40, 5},     // given: 12 intervals of 5 dB
        {88, 100, 0, 100, 0, 10},
        {88, 0.5, 0, 0.5, 0, 0.05},
        {0, 180, -180, 180, -180, 30},  // the phase: steps that part 360 degrees evenly
    };
    for (const auto& c : cases) {
        const LevelScale s = ChooseLevelScale(c.highest, c.top, c.bottom);
        EXPECT_DOUBLE_EQ(s.top, c.want_top);
        EXPECT_DOUBLE_EQ(s.bottom, c.want_bottom);
        // The step is compared with a tolerance because 0.05 has no exact binary form.
        EXPECT_NEAR(s.step, c.want_step, 1e-12);
        EXPECT_LE(s.Intervals(), 12);
        EXPECT_GE(s.Intervals(), 5);
    }
}

// The largest value must stay strictly below the top: for 10 over 10 intervals a step of 1 would
// end exactly at 10, so 2 is expected. An absent or zero largest gives 1.
TEST(PlotAxes, ExcursionStepKeepsTheLargestBelowTheTopLine) {
    const struct {
        std::optional<double> largest;
        int intervals;
        double step;
    } cases[] = {
        {62, 10, 10}, {37.7, 10, 5}, {10, 10, 2}, {0.3, 10, 0.05}, {23, 10, 2.5}, {{}, 10, 1}, {0, 10, 1},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ChooseExcursionStep(c.largest, c.intervals), c.step, 1e-12) << c.largest.value_or(-1);
}

TEST(PlotAxes, ExcursionSharesTheLevelGridLines) {
    PlotAxes a;
    a.frame = {100, 50, 1100, 750};
    a.level = {95, 45, 5};
    a.excursion_step = 2.5;
    EXPECT_DOUBLE_EQ(a.YExcursion(0), 750);
    EXPECT_DOUBLE_EQ(a.YExcursion(25), 50);
    // The level axis has (95 - 45) / 5 = 10 intervals, so 7.5 at 2.5 each is the third line up,
    // which is 45 + 15 = 60 dB.
    EXPECT_DOUBLE_EQ(a.YExcursion(7.5), a.YLevel(60));
}

std::string Pieces(const std::vector<std::vector<ScenePoint>>& pieces) {
    std::string s;
    for (const auto& piece : pieces) {
        s += "[";
        for (const ScenePoint& p : piece) s.append(" ").append(AxisNumber(p.x)).append(",").append(AxisNumber(p.y));
        s += " ]";
    }
    return s;
}

// From 150 to -50 the curve falls 200 over one unit of x, meeting 100 at x 0.25 and 0 at x 0.75. A
// point flagged not finite is dropped, and a lone point left beside it makes no piece.
TEST(PlotCurveClip, CurvesAreCutAtTheBandAndBrokenWhereNotANumber) {
    const struct {
        std::vector<ScenePoint> points;
        std::vector<bool> finite;
        std::string pieces;
    } cases[] = {
        {{{0, 10}, {1, 20}, {2, 30}}, {true, true, true}, "[ 0,10 1,20 2,30 ]"},
        // up through the top (0) and back: each cut ends on the edge
        {{{0, 10}, {1, -10}, {2, 10}}, {true, true, true}, "[ 0,10 0.5,0 ][ 1.5,0 2,10 ]"},
        // from below the bottom (100) to above the top, across the band
        {{{0, 150}, {1, -50}}, {true, true}, "[ 0.25,100 0.75,0 ]"},
        {{{0, 10}, {1, 0}, {2, 10}, {3, 20}}, {true, false, true, true}, "[ 2,10 3,20 ]"},
        {{{0, -10}, {1, -20}}, {true, true}, ""},
        {{{0, 100}, {1, 100}}, {true, true}, "[ 0,100 1,100 ]"},  // along the edge
    };
    for (const auto& c : cases) EXPECT_EQ(Pieces(ClipToBand(c.points, c.finite, 0, 100)), c.pieces);
}

// A control character becomes one space, while the bad sequences here give one U+FFFD for each
// byte, hence three for the surrogate.
TEST(PlotText, InvalidBytesAndControlCharactersAreReplaced) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"WOOFER 25 CM", "WOOFER 25 CM"},
        {"ALTOPARLANTE \xC3\xA8 \xE2\x82\xAC", "ALTOPARLANTE \xC3\xA8 \xE2\x82\xAC"},  // è €
        {"a\tb\nc\x7F", "a b c "},
        {"x\xFFy", "x\xEF\xBF\xBDy"},
        {"end\xC3", "end\xEF\xBF\xBD"},                          // cut short
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                // overlong
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
    };
    for (const auto& c : cases) EXPECT_EQ(CleanText(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace tvk
