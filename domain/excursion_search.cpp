/*
 * Tracks the smallest row seen and converts it to millimetres at the end. Samples must arrive in
 * rising x, before Finish.
 */
#include "domain/excursion_search.h"

#include "core/checked_math.h"

namespace tvk {

namespace {

constexpr float kLowestMusicFrequency = 20.0f;  // Hz
constexpr float kBottomRow = 180.0f;

}  // namespace

float SearchedMusicLimit(float FLM) { return FLM < kLowestMusicFrequency ? kLowestMusicFrequency : FLM; }

void ExcursionSearch::Sample(int x, float f, float y) {
    const float at = float(x);
    // As wide as the sample spacing, so one sample sets the reference.
    if (at >= x_flm_ && at < x_flm_ + 2.0f) {
        reference_y_ = y;
        fxm_ = flm_;
        found_ = true;
    }
    if (found_ && at > x_flm_ && y < reference_y_) {
        reference_y_ = y;
        fxm_ = f;
    }
}

std::optional<ExcursionPeak> ExcursionSearch::Finish(int place) const {
    if (!found_) return std::nullopt;
    // Row 132 gives 48 * 0.3125 - 15 = 0 dB, or 5 mm; row 112 gives 6.25 dB, about 10.3 mm.
    const float db = Fin((kBottomRow - reference_y_) * 0.3125f - 15.0f, place);
    return ExcursionPeak{Mul(kExcursionReferenceMm, Pow(10.0f, db / 20.0f, place), place), fxm_};
}

}  // namespace tvk
