#include "programs/tvkreflx/port_excursion.h"

#include <cmath>

#include "programs/tvkreflx/places.h"
#include "core/checked_math.h"
#include "toolkit/number_format.h"

namespace tvk {

namespace {

constexpr float kTuningConstant = 2362.0f;  // Helmholtz relation, mm, Hz and dmc, c = 344.6 m/s
constexpr float kEndCorrection = 0.85f;     // times DT
constexpr float kShortestPort = 18.0f;      // mm; a shorter tube cannot be built
constexpr std::string_view kNotRealizable = " IRR. ";

constexpr float kLowestMusicFrequency = 20.0f;  // Hz: FLM is raised to it
constexpr float kBottomRow = 180.0f;

}  // namespace

float DefaultPortDiameter(float DE) {
    constexpr int place = reflex_places::kDefaultPort;
    return std::floor(Sqrt(Div(Mul(DE, DE, place), 6.0f, place), place)) + 1.0f;
}

void ComputePortLength(ReflexDesign& w) {
    constexpr int place = reflex_places::kPortLength;
    const float raw =
        Mul(Div(Mul(w.DT, w.DT, place), Mul(Mul(w.FB, w.FB, place), w.VB, place), place), kTuningConstant, place);
    w.LT = std::floor(Fin(raw - Mul(kEndCorrection, w.DT, place), place)) + 1.0f;
    w.LTText = w.LT < kShortestPort ? std::string(kNotRealizable) : NumText(w.LT);
}

float ExcursionScale(ReflexDesign& w, float stiffness) {
    constexpr int place = reflex_places::kExcursionScale;
    w.VMAX = Sqrt(Mul(8.0f, w.PMAX, place), place);
    w.FPK = Div(Mul(Mul(std::sqrt(2.0f), w.driver.BL, place), w.VMAX, place), w.RTOT, place);
    w.X0 = Mul(Div(w.FPK, stiffness, place), 1000.0f, place);
    return w.X0;
}

ExcursionSearch::ExcursionSearch(ReflexDesign& w, const PlotScales& scales) : w_(w) {
    w.ExcursionFlag = 1;
    if (w.FLM < kLowestMusicFrequency) w.FLM = kLowestMusicFrequency;
    x_flm_ = scales.X(w.FLM);
}

void ExcursionSearch::Sample(int x, float f, float y) {
    const float at = float(x);
    // The first sample at or above FLM sets the reference; from there on a
    // larger excursion (a smaller row) takes over, a tie keeping the earlier.
    if (at >= x_flm_ && at < x_flm_ + 2.0f) {
        reference_y_ = y;
        w_.FXM = w_.FLM;
        found_ = true;
    }
    if (found_ && at > x_flm_ && y < reference_y_) {
        reference_y_ = y;
        w_.FXM = f;
    }
}

void ExcursionSearch::Finish() {
    constexpr int place = reflex_places::kExcursionSearch;
    if (!found_) {
        w_.ExcursionFlag = 0;
        return;
    }
    // Back from the row to millimetres: 0.3125 dB per row, 5 mm at row 132.
    const float db = Fin((kBottomRow - reference_y_) * 0.3125f - 15.0f, place);
    w_.XMAX = Mul(5.0f, Pow(10.0f, db / 20.0f, place), place);
}

}  // namespace tvk
