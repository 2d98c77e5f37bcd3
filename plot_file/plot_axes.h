// The scales of a plot file: where a frequency, a level and an excursion
// stand on the canvas, and which grid lines and labels the axes carry.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "plot_file/plot_range.h"

namespace tvk {

// The plotting area on the canvas, in canvas units (PNG pixels); y grows
// downwards.
struct PlotFrame {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// A vertical grid line; `label` is empty for the lines that carry none.
struct FrequencyLine {
    double hz = 0;
    std::string label;
};

// Lines at 1, 2 and 5 times each power of ten within [from, to], labelled
// ("20", "500", "2k"), and unlabelled ones every 10 Hz below 100 Hz.
std::vector<FrequencyLine> FrequencyLines(double from, double to);

// The level axis: grid lines at bottom, bottom + step, ... up to top.
struct LevelScale {
    double top = 110, bottom = 60, step = 5;
    int Intervals() const;
};

// 50 dB ending 5 dB above the highest level rounded up to a multiple of 5;
// 60 to 110 dB when no level is known.  A given top and bottom are kept,
// with the step of 1, 2, 5, 10, 20, ... dB that gives at most 12 intervals.
LevelScale ChooseLevelScale(std::optional<double> highest, std::optional<double> top,
                            std::optional<double> bottom);

// The excursion axis: 0 mm at the frame's bottom, `step` mm per level
// interval, so that its labels stand on the level grid lines.  The step is
// the smallest of 1, 2, 2.5, 5 times a power of ten that keeps the largest
// excursion below the top line.
double ChooseExcursionStep(std::optional<double> largest, int intervals);

// Text of an axis number: integral values without decimals ("90", "2.5").
std::string AxisNumber(double v);

struct PlotAxes {
    PlotFrame frame;
    double from_hz = kDefaultFromHz, to_hz = kDefaultToHz;
    LevelScale level;
    std::optional<double> excursion_step;  // none: no excursion axis

    double X(double hz) const;
    double YLevel(double db) const;
    double YExcursion(double mm) const;
};

}  // namespace tvk
