#include "domain/curve_search.h"

#include <algorithm>
#include <cmath>

namespace tvk {

namespace {

constexpr int kStepsPerDecade = 400;
// The least rise, as a part of its value, that makes a local maximum a peak.
constexpr double kLeastProminence = 1e-3;

// The scan: frequencies evenly spaced on the logarithmic axis, both ends
// included.
std::vector<double> ScanFrequencies(double from, double to) {
    const int n = std::max(2, int(std::ceil(std::log10(to / from) * kStepsPerDecade)));
    std::vector<double> f(size_t(n) + 1);
    for (int i = 0; i <= n; ++i) f[size_t(i)] = from * std::pow(to / from, double(i) / n);
    f.back() = to;
    return f;
}

// Golden-section search for the extreme of `g` (sign +1 highest, -1
// lowest) between a and b, on the logarithmic axis.
CurvePoint Narrow(const Curve& g, double a, double b, double sign) {
    const double r = (std::sqrt(5.0) - 1) / 2;
    double lo = std::log(a), hi = std::log(b);
    auto at = [&](double t) { return sign * g(std::exp(t)); };
    double x1 = hi - r * (hi - lo), x2 = lo + r * (hi - lo);
    double g1 = at(x1), g2 = at(x2);
    for (int k = 0; k < 80 && hi - lo > 1e-13; ++k) {
        if (g1 >= g2) {
            hi = x2;
            x2 = x1;
            g2 = g1;
            x1 = hi - r * (hi - lo);
            g1 = at(x1);
        } else {
            lo = x1;
            x1 = x2;
            g1 = g2;
            x2 = lo + r * (hi - lo);
            g2 = at(x2);
        }
    }
    const double f = std::exp((lo + hi) / 2);
    return {f, g(f)};
}

CurvePoint Extreme(const Curve& g, double from, double to, double sign) {
    const std::vector<double> f = ScanFrequencies(from, to);
    size_t best = 0;
    double best_value = sign * g(f[0]);
    for (size_t i = 1; i < f.size(); ++i) {
        const double v = sign * g(f[i]);
        if (v > best_value) best = i, best_value = v;
    }
    CurvePoint p{f[best], sign * best_value};
    const CurvePoint narrowed = Narrow(g, f[best == 0 ? 0 : best - 1], f[std::min(best + 1, f.size() - 1)], sign);
    // An extreme at an end of the band stays there when narrowing cannot
    // beat it.
    return sign * narrowed.value > sign * p.value ? narrowed : p;
}

}  // namespace

CurvePoint HighestPoint(const Curve& g, double from, double to) { return Extreme(g, from, to, +1); }
CurvePoint LowestPoint(const Curve& g, double from, double to) { return Extreme(g, from, to, -1); }

std::vector<CurvePoint> LocalPeaks(const Curve& g, double from, double to) {
    const std::vector<double> f = ScanFrequencies(from, to);
    std::vector<double> v;
    for (double x : f) v.push_back(g(x));
    // How far the curve falls on one side of point i before it rises above
    // v[i] again (or the band ends): the lowest value on the way.
    const auto lowest_towards = [&](size_t i, int step) {
        double low = v[i];
        for (long j = long(i) + step; j >= 0 && j < long(v.size()) && v[size_t(j)] <= v[i]; j += step)
            low = std::min(low, v[size_t(j)]);
        return low;
    };
    std::vector<CurvePoint> peaks;
    for (size_t i = 1; i + 1 < f.size(); ++i) {
        if (!(v[i] > v[i - 1] && v[i] >= v[i + 1])) continue;
        // A peak stands out on both sides; the last digits' ripple on a
        // flat stretch does not.
        const double prominence = v[i] - std::max(lowest_towards(i, -1), lowest_towards(i, +1));
        if (prominence > kLeastProminence * std::abs(v[i])) peaks.push_back(Narrow(g, f[i - 1], f[i + 1], +1));
    }
    return peaks;
}

std::vector<LevelCrossing> Crossings(const Curve& g, double level, double from, double to) {
    const std::vector<double> f = ScanFrequencies(from, to);
    std::vector<LevelCrossing> found;
    bool above = g(f[0]) >= level;
    for (size_t i = 1; i < f.size(); ++i) {
        if ((g(f[i]) >= level) == above) continue;
        above = !above;
        // Bisection on the logarithmic axis between the two sides.
        double a = std::log(f[i - 1]), b = std::log(f[i]);
        for (int k = 0; k < 100 && b - a > 1e-15; ++k) {
            const double m = (a + b) / 2;
            ((g(std::exp(m)) >= level) == above ? b : a) = m;
        }
        found.push_back({std::exp(b), above});
    }
    return found;
}

}  // namespace tvk
