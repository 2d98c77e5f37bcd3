/*
 * Works out the numbers behind a plot's axes: which grid lines and labels they carry, how large
 * their steps are, and where a value falls on the canvas. The level scale comes first, since the
 * excursion step is chosen for its number of intervals and YExcursion places millimetres on its
 * grid lines.
 */
#include "plot_file/plot_axes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tvk {

namespace {

std::string FrequencyLabel(double hz) {
    if (hz >= 1000) return AxisNumber(hz / 1000) + "k";
    return AxisNumber(hz);
}

}  // namespace

std::vector<FrequencyLine> FrequencyLines(double from, double to) {
    std::vector<FrequencyLine> lines;
    // A little slack so that a range given as 10 to 1000 keeps both ends.
    const double lo = from * (1 - 1e-6), hi = to * (1 + 1e-6);
    for (int k = int(std::floor(std::log10(from))); std::pow(10.0, k) <= hi; ++k) {
        const double decade = std::pow(10.0, k);
        for (int m = 1; m <= 9; ++m) {
            const double hz = m * decade;
            if (hz < lo || hz > hi) continue;
            const bool labelled = m == 1 || m == 2 || m == 5;
            if (labelled)
                lines.push_back({hz, FrequencyLabel(hz)});
            else if (k == 1)
                lines.push_back({hz, ""});
        }
    }
    return lines;
}

// The small addition keeps a quotient that rounding left just under a whole number from losing an
// interval.
int LevelScale::Intervals() const { return int(std::floor((top - bottom) / step + 1e-9)); }

// The ends count only when both are given, and top must then lie above bottom. A span of 37 has no
// even step, so it gets 5, with 7 whole intervals.
LevelScale ChooseLevelScale(std::optional<double> highest, std::optional<double> top,
                            std::optional<double> bottom) {
    LevelScale s;
    if (top && bottom) {
        s.top = *top;
        s.bottom = *bottom;
        const double span = s.top - s.bottom;
        // The finest step of at most 12 intervals that parts the span
        // evenly (the phase's 360 degrees in steps of 30); else of 1, 2 or 5.
        const double least = std::pow(10.0, std::floor(std::log10(span / 12)));
        for (double decade = least; decade <= least * 10; decade *= 10)
            for (double m : {1.0, 1.5, 2.0, 2.5, 3.0, 4.5, 5.0, 6.0, 9.0}) {
                const double intervals = span / (m * decade);
                if (intervals <= 12 + 1e-9 && std::abs(intervals - std::round(intervals)) < 1e-9) {
                    s.step = m * decade;
                    return s;
                }
            }
        for (double decade = least;; decade *= 10) {
            for (double m : {1.0, 2.0, 5.0}) {
                s.step = m * decade;
                if (span / s.step <= 12 + 1e-9) return s;
            }
        }
    }
    if (highest) {
        // 91.2 gives a top of 100, and exactly 90 gives 95; the 1e-9 keeps a rounding error above
        // 90 from adding another 5.
        s.top = std::ceil(*highest / 5 - 1e-9) * 5 + 5;
        s.bottom = s.top - 50;
    }
    return s;
}

// For 12 mm on 10 intervals the step is 2. For 10 mm it is 2 as well, because a step of 1 would
// put the peak on the top line.
double ChooseExcursionStep(std::optional<double> largest, int intervals) {
    if (!largest || !(*largest > 0) || intervals < 1) return 1;
    const double wanted = *largest / intervals;
    double decade = std::pow(10.0, std::floor(std::log10(wanted)));
    for (;; decade *= 10)
        for (double m : {1.0, 2.0, 2.5, 5.0})
            if (m * decade * (1 + 1e-9) >= wanted && m * decade * intervals > *largest) return m * decade;
}

std::string AxisNumber(double v) {
    char buf[32];
    // Rounding noise is not printed, and a value that rounds to zero is replaced by 0.0 so that it
    // never reads "-0".
    if (std::fabs(v - std::round(v)) < 1e-9 * std::max(1.0, std::fabs(v)))
        std::snprintf(buf, sizeof buf, "%.0f", std::round(v) == 0 ? 0.0 : v);
    else
        std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

double PlotAxes::X(double hz) const {
    return frame.left + (frame.right - frame.left) * std::log10(hz / from_hz) / std::log10(to_hz / from_hz);
}

double PlotAxes::YLevel(double db) const {
    return frame.bottom - (frame.bottom - frame.top) * (db - level.bottom) / (level.top - level.bottom);
}

// The top grid line, not the frame's top, stands for n steps; the two differ when the span is no
// whole number of steps. Needs at least one interval.
double PlotAxes::YExcursion(double mm) const {
    const int n = level.Intervals();
    const double step = excursion_step.value_or(1);
    const double y_top_line = YLevel(level.bottom + n * level.step);
    return frame.bottom - (frame.bottom - y_top_line) * mm / (n * step);
}

}  // namespace tvk
