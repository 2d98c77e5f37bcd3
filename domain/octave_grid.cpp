#include "domain/octave_grid.h"

#include <cmath>

namespace tvk {

std::vector<double> OctaveGrid(double from, double to, int points_per_octave) {
    std::vector<double> grid;
    if (!(from > 0) || !(to >= from) || !std::isfinite(to) || points_per_octave < 1) return grid;
    // Each point from its index, so that rounding does not pile up along
    // the grid; a little slack keeps an end that lies on the grid.
    const double last = std::floor(std::log2(to / from) * points_per_octave + 1e-9);
    for (int i = 0; i <= int(last); ++i) grid.push_back(from * std::exp2(double(i) / points_per_octave));
    // The table ends where it was asked to: `to` itself, in place of a
    // last point a hair from it, or after the last point of the grid.
    if (to / grid.back() - 1 < 1e-9) grid.back() = to;
    else grid.push_back(to);
    return grid;
}

}  // namespace tvk
