// The frequency grid of the designers' graphs: a logarithmic axis that maps
// 10 Hz to 40 kHz onto 578 pixels, and the 81 samples of a curve, 2 pixels
// apart from 20 Hz to 200 Hz.  The reflex designer's largest cone
// excursion is searched along these samples, so the grid is part of the
// design, not only of its picture.
#pragma once
#include "domain/function_ref.h"

namespace tvk {

struct FrequencyGrid {
    float scale = 0;   // pixels per decade of frequency
    float offset = 0;  // x of 1 Hz: x(f) = scale * log10(f) + offset
    int x_lo = 0;      // first curve sample, x(20 Hz) rounded down
    int x_hi = 0;      // last curve sample at most x(200 Hz) rounded down

    // Position of a frequency on the axis, not rounded.
    [[nodiscard]] float X(float f) const;
    // Frequency at position x.
    [[nodiscard]] float Frequency(float x) const;
};

// The graph's grid: its scale and offset, and the range of the samples.
[[nodiscard]] FrequencyGrid GraphFrequencyGrid();

// A curve's value at a frequency: a magnitude ratio, always positive.
using CurveValue = FunctionRef<float(float f)>;
// Sees every sample of a curve: its x, its frequency and its row before the
// row is clipped to the level window.
using SampleObserver = FunctionRef<void(int x, float f, float y)>;

// The samples of a curve as the graph traces them: for x from x_lo to x_hi
// in steps of 2 pixels, f at x and the row reference_row - 64 log10(h(f)),
// handed to `observer`.  A value that is not positive is a failure
// (illegal function call) at `place`.
void SampleCurve(const FrequencyGrid& g, CurveValue h, float reference_row, SampleObserver observer, int place);

}  // namespace tvk
