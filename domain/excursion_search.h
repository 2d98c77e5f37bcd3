// The search for the largest cone excursion XMAX and its frequency FXM
// along the samples of the reflex excursion curve, at or above the lowest
// frequency of the music programme FLM.
//
// Each sample comes with its horizontal position x, its frequency and its
// row y before clipping, y = 132 - 64 log10(X / 5) for an excursion of X
// mm, so a smaller row is a larger excursion.  The samples lie 2 pixels
// apart: the first one at or above the position of FLM sets the reference
// (FXM is FLM itself), and from there on a larger excursion takes over, a
// tie keeping the earlier sample.
#pragma once
#include <optional>

namespace tvk {

// The scale the excursion curves are drawn to and the search reads back:
// a curve's value is the excursion in units of kExcursionReferenceMm, whose
// line lies at row kExcursionReferenceRow of the graph.
constexpr float kExcursionReferenceMm = 5.0f;
constexpr float kExcursionReferenceRow = 132.0f;

// FLM as the search takes it: raised to 20 Hz when below.
[[nodiscard]] float SearchedMusicLimit(float FLM);

struct ExcursionPeak {
    float XMAX = 0;  // mm
    float FXM = 0;   // Hz
};

class ExcursionSearch {
public:
    // `x_flm`: the position of FLM on the frequency axis, not rounded.
    ExcursionSearch(float FLM, float x_flm) : flm_(FLM), x_flm_(x_flm) {}
    void Sample(int x, float f, float y);
    // The peak, back from its row to millimetres: 0.3125 dB per row, 5 mm
    // at row 132.  None when FLM lies beyond the last sample.
    [[nodiscard]] std::optional<ExcursionPeak> Finish(int place) const;

private:
    float flm_;
    float x_flm_;
    float reference_y_ = 0;
    float fxm_ = 0;
    bool found_ = false;
};

}  // namespace tvk
