// The graphs' frequency grid: 81 samples 2 pixels apart from 20 Hz to
// about 200 Hz, along which the reflex excursion is searched.
#include "domain/frequency_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/failure.h"

namespace tvk {
namespace {

TEST(FrequencyGrid, EightyOneSamplesFrom20HzTo200Hz) {
    const FrequencyGrid g = GraphFrequencyGrid();
    std::vector<int> xs;
    std::vector<float> fs;
    SampleCurve(g, [](float) { return 1.0f; }, 100.0f, [&](int x, float f, float y) {
        xs.push_back(x);
        fs.push_back(f);
        EXPECT_EQ(y, 100.0f);  // a ratio of 1 stands on the reference row
    }, 0);
    ASSERT_EQ(xs.size(), 81u);
    EXPECT_EQ(xs.front(), int(std::floor(g.X(20))));
    EXPECT_EQ(xs.back() - xs.front(), 160);
    EXPECT_NEAR(fs.front(), 20.0f, 0.2f);
    EXPECT_LE(fs.back(), 200.0f);
    EXPECT_GT(fs.back(), 195.0f);
    // One decade is 64 rows: a ratio of 10 lies 64 rows up.
    SampleCurve(g, [](float) { return 10.0f; }, 100.0f, [](int, float, float y) { EXPECT_NEAR(y, 36.0f, 1e-4f); }, 0);
}

TEST(FrequencyGrid, AValueThatIsNotPositiveFailsAtItsPlace) {
    try {
        SampleCurve(GraphFrequencyGrid(), [](float) { return 0.0f; }, 100.0f, [](int, float, float) {}, 42);
        ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.number, kIllegalFunctionCall);
        EXPECT_EQ(f.place, 42);
    }
}

}  // namespace
}  // namespace tvk
