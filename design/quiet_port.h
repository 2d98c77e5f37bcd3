// The port that is quiet: the default diameter follows the cone, so a
// woofer's default tube blows well past the speed at which the air in it
// is heard.  The air speed at a given drive goes as the port's cross
// section inversely (the volume velocity through the port is set by the
// box and its tuning, not by the tube's shape), so the diameter that keeps
// the fastest air at kPortNoiseSpeed follows from the design's own VP_MAX.
#pragma once
#include <optional>

#include "domain/box_dimensions.h"

namespace tvk {

struct QuietPort {
    double DT = 0;          // mm, a whole number: the smallest that keeps VP_MAX at or below kPortNoiseSpeed
    double LT = 0;          // mm, the tube length that keeps the tuning FB with that diameter
    bool buildable = false;  // the tube at least as long as the shortest the designer builds
    bool fits = false;       // buildable, and the tube fits the box grown by its own volume
};

// The quiet port of a reflex box of `vb` dmc tuned to `fb` Hz whose tube
// of `dt` mm reaches `vp_max` m/s at PMAX from FLM up; `box` is the box's
// contents and `shape` its shape, for the fit.  None when a value is not
// finite or not above 0.
[[nodiscard]] std::optional<QuietPort> QuietPortOf(double dt, double vp_max, double vb, double fb,
                                                   const BoxContents& box, const BoxShape& shape);

}  // namespace tvk
