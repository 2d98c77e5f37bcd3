// The frequency range of a response plot or of the curves sampled for one:
// the widest the axis spans, and the range drawn when none is asked for.
#pragma once
#include <string>

#include "core/shortest_text.h"

namespace tvk {

constexpr float kLowestPlotHz = 1, kHighestPlotHz = 100000;  // from >= lowest, to <= highest
constexpr float kDefaultFromHz = 10, kDefaultToHz = 1000;

// "35 Hz", "1.5 kHz": a frequency of the range, as its messages name it.
[[nodiscard]] inline std::string FrequencyText(float hz) {
    return hz >= 1000 ? ShortestText(hz / 1000) + " kHz" : ShortestText(hz) + " Hz";
}

// "1 Hz to 100 kHz": the widest range, as the refusals of a range say it.
[[nodiscard]] inline std::string WidestPlotRangeText() {
    return FrequencyText(kLowestPlotHz) + " to " + FrequencyText(kHighestPlotHz);
}

// Whether from and to make a range a plot can span: rising, within the
// widest range (false for a value that is not a number).
[[nodiscard]] inline bool IsPlotRange(double from, double to) {
    return from >= double(kLowestPlotHz) && to <= double(kHighestPlotHz) && from < to;
}

}  // namespace tvk
