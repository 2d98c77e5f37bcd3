// The frequencies at which a design's curves are tabulated: a fixed number
// of points an octave, evenly spaced on the logarithmic axis, and the end
// of the range.
#pragma once
#include <vector>

namespace tvk {

// from, from 2^(1/n), from 2^(2/n), ... below `to`, then `to` itself
// (once, when it falls on the grid); empty unless 0 < from <= to and
// n >= 1.
[[nodiscard]] std::vector<double> OctaveGrid(double from, double to, int points_per_octave = 48);

}  // namespace tvk
