// Where a curve first reaches a level: for marking the -3 dB point of a
// response whose design gives no such frequency of its own.
#pragma once
#include <functional>
#include <optional>

namespace tvk {

// The lowest frequency in [from, to] at which `value` rises through
// `level` (from below it to at or above it), found on 1000 steps evenly
// spaced on the logarithmic axis and then narrowed by halving the step
// between the two frequencies around it; none when the curve starts at or
// above the level, never reaches it, or is not finite where it would.
std::optional<float> LowestRiseThrough(const std::function<float(float f)>& value, float level, float from,
                                       float to);

}  // namespace tvk
