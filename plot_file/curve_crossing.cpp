/*
 * Scans a curve upwards in equal frequency ratios and bisects the first step that ends at or above
 * the level.
 */
#include "plot_file/curve_crossing.h"

#include <cmath>

namespace tvk {

std::optional<float> LowestRiseThrough(const std::function<float(float f)>& value, float level, float from,
                                       float to) {
    constexpr int kSteps = 1000;
    if (!value || !(from > 0) || !(to > from) || !std::isfinite(to) || !std::isfinite(level)) return std::nullopt;
    const double span = std::log(double(to) / from);
    // t runs from 0 to 1 along the logarithmic axis: for 10 to 1000 Hz, t = 0.5 is 100 Hz.
    auto at = [&](double t) { return float(from * std::exp(span * t)); };
    double lo = 0;
    const float first = value(at(0));
    if (!std::isfinite(first) || first >= level) return std::nullopt;
    for (int i = 1; i <= kSteps; ++i) {
        const double hi = double(i) / kSteps;
        const float v = value(at(hi));
        if (!std::isfinite(v)) return std::nullopt;
        if (v >= level) {
            double a = lo, b = hi;  // value(at(a)) < level <= value(at(b))
            // Forty halvings take the step of 0.001 in t to about 1e-15, finer than a float
            // frequency resolves; b stays on the side that has reached the level.
            for (int k = 0; k < 40; ++k) {
                const double m = (a + b) / 2;
                const float vm = value(at(m));
                if (!std::isfinite(vm)) return std::nullopt;
                (vm >= level ? b : a) = m;
            }
            return at(b);
        }
        lo = hi;
    }
    return std::nullopt;
}

}  // namespace tvk
