#include "domain/frequency_grid.h"

#include <cmath>

#include "core/checked_math.h"

namespace tvk {

namespace {

constexpr float kBaseFrequency = 20.0f;  // the axis starts at 20 Hz
constexpr float kMapWidth = 578.0f;      // pixels for the mapped range 10 Hz to 40 kHz
constexpr float kMapRightEdge = 639.0f;  // the offset is taken from the right edge
constexpr float kFrameLeft = 60.0f;
constexpr int kCurveStep = 2;
constexpr float kRowsPerDecade = 64.0f;  // 20 dB at 3.2 pixels per dB

float Log10Of(float x) { return std::log(x) / std::log(10.0f); }

}  // namespace

float FrequencyGrid::X(float f) const { return scale * Log10Of(f) + offset; }

float FrequencyGrid::Frequency(float x) const { return std::pow(10.0f, (x - offset) / scale); }

FrequencyGrid GraphFrequencyGrid() {
    // The mapping puts 10 Hz (half the base) to 40 kHz (2000 times the
    // base) on 578 pixels; the offset is figured against the right edge 639.
    FrequencyGrid g;
    float fmin = 0.5f * kBaseFrequency;
    float fmax = 2000.0f * kBaseFrequency;
    float ln10 = std::log(10.0f);
    g.scale = (ln10 / std::log(fmax / fmin)) * kMapWidth;
    g.offset = kFrameLeft - ((ln10 * std::log(fmin)) / (std::log(fmax / fmin) * ln10)) * kMapRightEdge;
    g.x_lo = int(std::floor(g.X(kBaseFrequency)));
    g.x_hi = int(std::floor(g.X(10.0f * kBaseFrequency)));
    return g;
}

void SampleCurve(const FrequencyGrid& g, CurveValue h, float reference_row, SampleObserver observer, int place) {
    const float ln10 = std::log(10.0f);
    for (int x = g.x_lo; x <= g.x_hi; x += kCurveStep) {
        float f = std::pow(10.0f, (float(x) - g.offset) / g.scale);
        float value = h(f);
        float y = Fin(reference_row - (Ln(value, place) * kRowsPerDecade) / ln10, place);
        observer(x, f, y);
    }
}

}  // namespace tvk
