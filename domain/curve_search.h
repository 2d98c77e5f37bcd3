// Searches along a curve over a frequency band: its highest and lowest
// points, its local peaks and where it first rises to a level.  The curve
// is scanned at a fine step on the logarithmic axis and each point found
// is then narrowed between its neighbours, so a smooth curve gives its
// extremes to many digits.
#pragma once
#include <functional>
#include <optional>
#include <vector>

namespace tvk {

using Curve = std::function<double(double f)>;

struct CurvePoint {
    double f = 0;      // Hz
    double value = 0;
};

// The highest (lowest) point of `g` over [from, to], the ends included.
[[nodiscard]] CurvePoint HighestPoint(const Curve& g, double from, double to);
[[nodiscard]] CurvePoint LowestPoint(const Curve& g, double from, double to);

// Every point inside (from, to) that stands above both its neighbours and
// rises by at least a thousandth of its value above the lowest point on
// each side before the curve climbs higher (so that the ripple of the last
// digits on a flat stretch is no peak), lowest frequency first.  The ends
// of the band are never peaks.
[[nodiscard]] std::vector<CurvePoint> LocalPeaks(const Curve& g, double from, double to);

// Every frequency in (from, to] at which `g` passes `level`, lowest first:
// rising, from below it to at or above it, or falling back below it.
struct LevelCrossing {
    double f = 0;  // Hz
    bool rising = false;
};
[[nodiscard]] std::vector<LevelCrossing> Crossings(const Curve& g, double level, double from, double to);

}  // namespace tvk
