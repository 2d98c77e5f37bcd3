// The frequency at which a response first reaches a level (its -3 dB
// point), on curves whose crossing is known exactly.
#include <gtest/gtest.h>

#include "plot_file/curve_crossing.h"
#include "tests/plot_file/plot_fixture.h"

namespace tvk {
namespace {

TEST(CurveCrossing, ButterworthHighPassesAreThreeDecibelsDownAtTheirCorner) {
    const float kMinus3 = -3.0103f;  // half the power
    const struct {
        const char* what;
        std::function<float(float)> curve;
        float level;
        std::optional<float> hz;
    } cases[] = {
        {"4th order", [](float f) { return HighPass4(f, 35.5f, 88); }, 88 + kMinus3, 35.5f},
        {"2nd order", [](float f) { return HighPass2(f, 80, 0.70710678f, 93.28f); }, 93.28f + kMinus3, 80.0f},
        // a peaked response: the first rise through the passband level, below
        // the peak, where u^2 (2 - 1/Q^2) = 1
        {"2nd order, Q 2", [](float f) { return HighPass2(f, 50, 2, 90); }, 90, 37.796f},
        {"starts above", [](float f) { return HighPass4(f, 5, 88); }, 80, std::nullopt},
        {"never reaches", [](float f) { return HighPass4(f, 35.5f, 88); }, 89, std::nullopt},
        {"not a number on the way", [](float f) { return f < 20 ? NAN : HighPass4(f, 35.5f, 88); }, 85, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<float> hz = LowestRiseThrough(c.curve, c.level, 10, 1000);
        ASSERT_EQ(hz.has_value(), c.hz.has_value()) << c.what;
        if (hz) {
            EXPECT_NEAR(*hz, *c.hz, 0.01f) << c.what;
        }
    }
}

}  // namespace
}  // namespace tvk
