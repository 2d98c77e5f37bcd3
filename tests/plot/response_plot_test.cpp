/*
 * Draws response graphs on an in-memory platform and checks them pixel by pixel. A fixture opens a
 * plot, which draws the frame, grid and labels and sets the scales; a test then traces a curve
 * through a function it supplies and reads the picture back. Later tests capture the picture into
 * a store, show it again, and leave the graph on a key press. Expected rows follow from 3.2 rows
 * per dB, so a value v lies 64 * log10(v) rows above the row of the value 1. Several curve
 * functions count their own calls, which relies on one call per sample, from left to right.
 */
#include "plot/response_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "platform/memory/test_platform.h"
#include "tests/plot/picture_text.h"
#include "core/failure.h"

namespace tvk {
namespace {

constexpr std::string_view kClosedTitle = " RISPOSTA IN FREQUENZA SENZA/CON ASSORBENTE ACUSTICO ";

class PlotTest : public ::testing::Test {
protected:
    // The level is the dB value that the curve value 1 stands for. At 87 dB its row is 20 + (110 -
    // 87) * 3.2 = 93.6.
    PlotScales Open(float level = 87.0f, std::span<const LevelLabel> replacements = {}) {
        return plot.OpenPlot(kClosedTitle, level, replacements);
    }
    // Refers to the live screen, so a test that compares before and after has to copy it into a
    // Picture first.
    const Picture& pic() const { return plot.screen(); }
    bool ColumnLit(int x, int y_from, int y_to) const {
        for (int y = y_from; y <= y_to; ++y)
            if (!pic().Get(x, y)) return false;
        return true;
    }
    bool RowLit(int y, int x_from, int x_to) const {
        for (int x = x_from; x <= x_to; ++x)
            if (!pic().Get(x, y)) return false;
        return true;
    }
    // Both ranges include their ends, and the columns come before the rows, unlike in RowLit,
    // where the row comes first.
    bool AnyLit(int x_from, int x_to, int y_from, int y_to) const {
        for (int y = y_from; y <= y_to; ++y)
            for (int x = x_from; x <= x_to; ++x)
                if (pic().Get(x, y)) return true;
        return false;
    }
    // As AnyLit, on the rows between the level grid lines only.
    bool AnyLitOffGrid(int x_from, int x_to, int y_from, int y_to) const {
        for (int y = y_from; y <= y_to; ++y)
            if (!GridRow(y) && AnyLit(x_from, x_to, y, y)) return true;
        return false;
    }
    // True for rows 20, 36, 52 and so on to 180, one per 5 dB. Curve checks skip these rows, since
    // the grid lights them whether or not a curve passes.
    static bool GridRow(int y) { return y >= 20 && y <= 180 && (y - 20) % 16 == 0; }

    // The one key queued here is spent by the first LeavePlot; a test that leaves twice has to add
    // another. The platform and the store are declared before the plot because it is built from
    // both and they must outlive it.
    TestPlatform t{"x"};
    PictureStore store;
    ResponsePlot plot{t.platform, store};
};

// With the reference level 87 dB the value 1 lies on row 93.6, drawn on 94.
constexpr int kRowOf1 = 94;

// Columns 20, 200, 2000 and 20000 Hz drawn double; no line at 40 kHz.
const std::set<int> kGridColumns = {91, 92, 155, 204, 252, 253, 316, 364, 412, 413, 476, 524, 573, 574};

TEST_F(PlotTest, VerticalGridStandsAtTheTableColumnsAndNowhereElse) {
    Open();
    // Starts and ends one column inside the frame, whose sides at 60 and 639 are lit too. A line
    // for 40 kHz would fall near column 621, so this range would catch it.
    for (int x = 61; x <= 638; ++x)
        EXPECT_EQ(ColumnLit(x, 20, 180), kGridColumns.count(x) == 1) << "x = " << x;
}

TEST_F(PlotTest, FrameAndLevelGridEveryFivedB) {
    Open();
    EXPECT_TRUE(ColumnLit(60, 20, 180));
    EXPECT_TRUE(ColumnLit(639, 20, 180));
    // Rows 20 (110 dB, frame top) to 180 (60 dB, frame bottom) every 16.
    for (int y = 20; y <= 180; ++y) EXPECT_EQ(RowLit(y, 60, 639), (y - 20) % 16 == 0) << "y = " << y;
    // Nothing right of the labels between the title and the frame, or
    // between the frame and the frequency labels.
    EXPECT_FALSE(AnyLit(48, 639, 8, 19));
    // The frequency labels are in text row 24, whose pixels begin at row 184.
    EXPECT_FALSE(AnyLit(48, 639, 181, 183));
    // The plain level labels fill text columns 3 to 5, which end at pixel 39.
    EXPECT_FALSE(AnyLit(40, 59, 20, 180));
}

TEST_F(PlotTest, LevelLabelsWithAndWithoutReplacements) {
    // A replacement is matched by its dB value: 85 is five steps of 5 dB below 110, at two text
    // rows a step, so it lands in row 3 + 10 = 13.
    const LevelLabel excursion[] = {{85, "16mm"}, {75, "5 mm"}};
    struct Row {
        int row;
        const char* plain;
        const char* replaced;
    };
    const Row rows[] = {{3, "110", "110"}, {5, " dB", " dB"}, {7, "100", "100"}, {9, " 95", " 95"},
                        {11, " 90", " 90"}, {13, " 85", "16mm"}, {15, " 80", " 80"}, {17, " 75", "5 mm"},
                        {19, " 70", " 70"}, {21, " 65", " 65"}, {23, " 60", " 60"}};
    Open();
    for (const Row& r : rows) EXPECT_EQ(CellText(pic(), r.row, 3, 4), std::string(r.plain) + " ") << r.row;
    Open(87.0f, excursion);
    // A plain label has three characters and is padded to four cells; "16mm" fills all four, so
    // the added blank is cut off again.
    for (const Row& r : rows) EXPECT_EQ(CellText(pic(), r.row, 3, 4), (std::string(r.replaced) + " ").substr(0, 4)) << r.row;
    // Rows between the labels stay empty.
    for (int row = 4; row <= 22; row += 2) EXPECT_EQ(CellText(pic(), row, 1, 7), "       ") << row;
}

TEST_F(PlotTest, FrequencyLabelLineAndTitle) {
    Open();
    EXPECT_EQ(CellText(pic(), 24, 11, 68), "20      50    100   200     500    1k    2k      5k   10k   20k   Hz");
    EXPECT_EQ(CellText(pic(), 24, 1, 10), std::string(10, ' '));
    // The title has 53 characters, which leaves 13 blanks before it and 14 after it.
    EXPECT_EQ(CellText(pic(), 1, 1, 80), std::string(13, ' ') + std::string(kClosedTitle) + std::string(14, ' '));
}

TEST(TitleColumn, CentresOnEightyColumnsRoundingHalvesUp) {
    struct Case {
        int length, column;
    };
    for (Case c : {Case{53, 14}, Case{24, 28}, Case{27, 27}, Case{28, 26}, Case{0, 40}, Case{79, 1}, Case{80, 1},
                   Case{90, 1}})
        EXPECT_EQ(TitleColumn(c.length), c.column) << c.length;
}

TEST_F(PlotTest, OpenClearsTheTextScreenAndReturnsTheScales) {
    t.console.PrintAt(10, 10, "TESTO");
    PlotScales s = Open(93.28f);
    EXPECT_EQ(t.Row(10).find("TESTO"), std::string::npos);
    EXPECT_TRUE(t.graphics.active);
    // A column is scale * log10(f) + offset: for 20 Hz, 160.4637 * 1.30103 - 117.3985 = 91.37. The
    // level moves only the row: 20 + (110 - 93.28) * 3.2 = 73.504.
    EXPECT_NEAR(s.scale, 160.4637f, 1e-3f);
    EXPECT_NEAR(s.offset, -117.3985f, 1e-3f);
    EXPECT_EQ(s.x_lo, 91);
    EXPECT_EQ(s.x_hi, 251);
    EXPECT_NEAR(s.y0, 73.504f, 1e-3f);
    EXPECT_NEAR(s.X(20.0f), 91.37f, 0.01f);
    EXPECT_NEAR(s.Frequency(251.0f), 197.6f, 0.05f);
}

TEST_F(PlotTest, CurveSamplesSeenByTheObserverUnclipped) {
    Open();
    struct Sample {
        int x;
        float f, y;
    };
    std::vector<Sample> seen;
    auto high = [](float) { return 1e6f; };  // 120 dB above the reference: off the top
    plot.TraceCurve(high, plot.scales().y0, [&](int x, float f, float y) { seen.push_back({x, f, y}); });
    // Every second column from 91 to 251 is sampled, which makes 160 / 2 + 1 = 81 calls, although
    // none of these samples can be drawn.
    ASSERT_EQ(seen.size(), 81u);
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i].x, 91 + 2 * int(i));
    // The frequency is worked back from the whole column 91, so it is slightly below 20 Hz.
    EXPECT_NEAR(seen.front().f, 19.89f, 0.01f);
    EXPECT_NEAR(seen.back().f, 197.6f, 0.05f);
    EXPECT_NEAR(seen.front().y, 93.6f - 384.0f, 1e-3f);
}

TEST_F(PlotTest, FlatCurveRunsFromFirstToLastSampleOnTheReferenceRow) {
    Open();
    Picture empty = pic();
    plot.TraceCurve([](float) { return 1.0f; }, plot.scales().y0);
    for (int x = 61; x <= 638; ++x) {
        // The vertical grid lights these columns on row 94 anyway, so they say nothing about the
        // curve.
        if (kGridColumns.count(x)) continue;
        EXPECT_EQ(pic().Get(x, kRowOf1), x >= 91 && x <= 251) << "x = " << x;
    }
    // Nothing but that row changed.
    for (int y = 0; y < kPicHeight; ++y)
        if (y != kRowOf1) {
            EXPECT_EQ(std::memcmp(pic().bits[y], empty.bits[y], kPicRowBytes), 0) << "y = " << y;
        }
}

// A curve that leaves the window lifts the pen; back inside it starts again
// with a single dot, not with a line from where it left.
TEST_F(PlotTest, LeavingTheWindowLeavesAGap) {
    Open();
    int i = 0;
    auto h = [&](float) {
        int k = i++;
        if (k < 10) return 1.0f;               // x 91..109 on row 94
        if (k < 13) return 1e6f;               // x 111..115 above the window
        return std::pow(10.0f, -0.25f);        // x 117.. on row 109.6, drawn on 110
    };
    plot.TraceCurve(h, plot.scales().y0);
    EXPECT_TRUE(RowLit(kRowOf1, 93, 109));
    EXPECT_FALSE(pic().Get(110, kRowOf1));
    // No vertical grid line stands in columns 110 to 116, so a lit pixel here could only come from
    // a line drawn across the gap.
    EXPECT_FALSE(AnyLitOffGrid(110, 116, 21, 179));
    EXPECT_TRUE(RowLit(110, 117, 203));
    EXPECT_FALSE(AnyLitOffGrid(117, 117, kRowOf1, 109));
}

TEST_F(PlotTest, SingleSampleInsideTheWindowIsOneDot) {
    Open();
    Picture before = pic();
    int i = 0;
    // Sample 10 is column 91 + 2 * 10 = 111. The value 1e-9 lies 576 rows below the reference, far
    // outside the window.
    plot.TraceCurve([&](float) { return i++ == 10 ? 1.0f : 1e-9f; }, plot.scales().y0);
    int changed = 0;
    for (int y = 0; y < kPicHeight; ++y)
        for (int x = 0; x < kPicWidth; ++x) changed += pic().Get(x, y) != before.Get(x, y);
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(pic().Get(111, kRowOf1));
}

TEST_F(PlotTest, SamplesAreJoinedByUnbrokenLines) {
    Open();
    int i = 0;
    // x 101 on row 94, x 103 on row 129.6 (130), every other sample below the window.
    plot.TraceCurve(
        [&](float) {
            int k = i++;
            // The exponent is the wanted drop in rows divided by 64: 36 rows below 93.6 is 129.6.
            return k == 5 ? 1.0f : k == 6 ? std::pow(10.0f, -36.0f / 64.0f) : 1e-9f;
        },
        plot.scales().y0);
    for (int y = kRowOf1; y <= 130; ++y)
        if (!GridRow(y)) {
            EXPECT_TRUE(AnyLit(101, 103, y, y)) << "y = " << y;
        }
    EXPECT_FALSE(AnyLitOffGrid(104, 110, kRowOf1 + 1, 179));
    EXPECT_TRUE(pic().Get(101, kRowOf1));
    EXPECT_TRUE(pic().Get(103, 130));
}

// The window is rows 20 to 180 of the unrounded row: a sample at 180.4 is
// out (although it would be drawn on 180) and breaks the curve.
TEST_F(PlotTest, WindowEdgesDecideOnTheUnroundedRow) {
    struct Case {
        float reference_row, middle_offset;
        bool joined;
    };
    // The middle sample lies at 180.4, 179.6, 19.6 and 20.4 in turn. The first two would both be
    // drawn on row 180 and the last two on row 20, so only the unrounded value can tell them
    // apart.
    for (Case c : {Case{150, 30.4f, false}, Case{150, 29.6f, true}, Case{50, -30.4f, false}, Case{50, -29.6f, true}}) {
        Open();
        int i = 0;
        auto h = [&](float) {
            int k = i++;
            if (k == 5 || k == 7) return 1.0f;
            if (k == 6) return std::pow(10.0f, -c.middle_offset / 64.0f);
            return 1e-9f;
        };
        // The reference row is passed in place of the plot's own y0, so whole rows can be used for
        // the outer samples.
        plot.TraceCurve(h, c.reference_row);
        int row = int(c.reference_row);
        // The rows strictly between the outer dots and the frame edge, so that neither of them
        // counts as part of a joining line.
        int lo = c.middle_offset > 0 ? row + 1 : 21, hi = c.middle_offset > 0 ? 179 : row - 1;
        EXPECT_TRUE(pic().Get(101, row));
        EXPECT_TRUE(pic().Get(105, row));
        EXPECT_EQ(AnyLitOffGrid(102, 104, lo, hi), c.joined) << c.reference_row << " " << c.middle_offset;
    }
}

TEST_F(PlotTest, ValueThatIsNotPositiveFailsAndLeavesTheGraphicsScreen) {
    plot.place = 77;
    // NaN needs its own case because a comparison such as `v <= 0` is false for it.
    for (float bad : {0.0f, -1.0f, std::nanf("")}) {
        Open();
        int i = 0;
        try {
            // The fourth sample is the bad one, so the failure comes after part of the curve has
            // been traced.
            plot.TraceCurve([&](float) { return i++ == 3 ? bad : 1.0f; }, plot.scales().y0);
            ADD_FAILURE() << "no failure for " << bad;
        } catch (const Failure& f) {
            EXPECT_EQ(f.place, 77);
            EXPECT_TRUE(f.number == kIllegalFunctionCall || f.number == kOverflow) << f.number;
        }
        EXPECT_FALSE(t.graphics.active);
        EXPECT_FALSE(plot.InGraphics());
    }
}

TEST_F(PlotTest, StoreHoldsTheWholeScreenAndShowsItBackUnchanged) {
    EXPECT_TRUE(store.Empty());
    Open(93.28f);
    plot.TraceCurve([](float f) { return f / 100.0f; }, plot.scales().y0);
    plot.CapturePlot();
    // A copy, because the live screen is drawn over further down.
    Picture captured = pic();

    static_assert(sizeof(store.bytes) == 16006);
    EXPECT_EQ(store.Width(), 640);
    EXPECT_EQ(store.Height(), 200);
    // Width and height as 16-bit numbers, low byte first: 0x0280 is 640 and 0x00C8 is 200. Then
    // come 200 rows of 80 bytes and two zero bytes, 16006 in all.
    const uint8_t header[] = {0x80, 0x02, 0xC8, 0x00};
    EXPECT_EQ(std::memcmp(store.bytes.data(), header, 4), 0);
    EXPECT_EQ(std::memcmp(store.bytes.data() + 4, captured.bits, 16000), 0);
    EXPECT_EQ(store.bytes[16004], 0);
    EXPECT_EQ(store.bytes[16005], 0);
    ASSERT_EQ(t.graphics.kept.size(), 1u);
    EXPECT_EQ(std::memcmp(t.graphics.kept[0].bits, captured.bits, sizeof captured.bits), 0);
    plot.LeavePlot();

    // Another graph drawn but not captured, then the stored one shown again.
    t.keyboard.Add("{Enter}");
    const LevelLabel labels[] = {{85, "16mm"}};
    plot.OpenPlot("ALTRO", 100.0f, labels);
    plot.TraceCurve([](float) { return 2.0f; }, 132.0f);
    t.console.PrintAt(5, 5, "TESTO");
    plot.ShowStoredPlot();
    EXPECT_TRUE(t.graphics.active);
    EXPECT_EQ(t.Row(5).find("TESTO"), std::string::npos);
    EXPECT_EQ(std::memcmp(pic().bits, captured.bits, sizeof captured.bits), 0);
    plot.LeavePlot();
    EXPECT_EQ(std::memcmp(t.graphics.shown.bits, captured.bits, sizeof captured.bits), 0);
    // Showing the stored graph and leaving it keeps no second picture; only the capture did.
    EXPECT_EQ(t.graphics.kept.size(), 1u);
}

TEST_F(PlotTest, EmptyStoreShowsABlankScreen) {
    Open();
    // Open has already drawn a frame and grid, so a blank result means that they were wiped, not
    // left standing.
    plot.ShowStoredPlot();
    EXPECT_EQ(std::memcmp(pic().bits, Picture{}.bits, sizeof(Picture::bits)), 0);
}

TEST_F(PlotTest, LeaveShowsThePictureBeepsWaitsForOneKeyAndGoesBackToText) {
    Open();
    plot.TraceCurve([](float) { return 1.0f; }, plot.scales().y0);
    // Stays -1 if LeavePlot never waits for a key, which fails the check. Exactly 1 at the wait
    // means the picture was shown before the key was asked for.
    int shows_at_wait = -1;
    bool active_at_wait = false;
    t.keyboard.on_wait = [&](size_t) {
        shows_at_wait = t.graphics.shows;
        active_at_wait = t.graphics.active;
    };
    int beeps = t.Beeps();
    plot.LeavePlot();
    EXPECT_EQ(shows_at_wait, 1);
    EXPECT_TRUE(active_at_wait);
    EXPECT_EQ(t.Beeps(), beeps + 1);
    EXPECT_EQ(t.keyboard.Remaining(), 0u);
    EXPECT_FALSE(t.graphics.active);
    EXPECT_EQ(t.graphics.leaves, 1);
    EXPECT_EQ(std::memcmp(t.graphics.shown.bits, pic().bits, sizeof(Picture::bits)), 0);
}

}  // namespace
}  // namespace tvk
