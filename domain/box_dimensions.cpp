/*
 * Turns the net volume a design asks for into panel sizes: the tube's and the driver's room are
 * added to it, one length scales the proportion to the sum, and the fit of tube and cone is then
 * judged on the inner sizes. Volumes are in dmc and lengths in mm, so a factor of 1e6 joins them.
 */
#include "domain/box_dimensions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/shortest_text.h"

namespace tvk {

std::string StandardWallText() { return ShortestText(kStandardWallMm); }

std::string StandardRatioText() {
    std::string text;
    for (double part : kStandardRatio) {
        if (!text.empty()) text += ':';
        text += ShortestText(part);
    }
    return text;
}

namespace {

bool Positive(double x) { return std::isfinite(x) && x > 0; }
bool NotNegative(double x) { return std::isfinite(x) && x >= 0; }

constexpr double kMm3PerDmc = 1e6;

}  // namespace

std::optional<BoxDimensions> DimensionsOf(const BoxContents& c, const BoxShape& shape) {
    const auto& r = shape.ratio;
    if (!Positive(c.VB) || !Positive(r[0]) || !Positive(r[1]) || !Positive(r[2]) || !NotNegative(shape.wall_mm) ||
        !NotNegative(c.DT) || !NotNegative(c.LT) || !NotNegative(c.driver_volume) || !NotNegative(c.DE))
        return std::nullopt;
    BoxDimensions d;
    // A tube of 100 mm by 200 mm takes 1.57 dmc; a closed box has DT = LT = 0 and adds nothing
    // here.
    const double tube = std::numbers::pi / 4 * c.DT * c.DT * c.LT / kMm3PerDmc;
    d.volume = c.VB + tube + c.driver_volume;
    // Each side is the ratio times one length k, and k^3 r0 r1 r2 is the volume.
    const double k = std::cbrt(d.volume * kMm3PerDmc / (r[0] * r[1] * r[2]));
    for (size_t i = 0; i < 3; ++i) {
        d.BOX_INNER[i] = r[i] * k;
        d.BOX_OUTER[i] = d.BOX_INNER[i] + 2 * shape.wall_mm;
    }
    const size_t along = size_t(shape.port_axis);
    d.PORT_FITS = c.LT + c.DT <= d.BOX_INNER[along];
    for (size_t i = 0; i < 3; ++i)
        if (i != along) d.PORT_FITS = d.PORT_FITS && c.DT <= d.BOX_INNER[i];
    // A cone exactly as wide as the smaller side still counts as fitting.
    const double baffle = std::min(d.BOX_INNER[size_t(BoxAxis::Height)], d.BOX_INNER[size_t(BoxAxis::Width)]);
    d.DRIVER_FITS = c.DE <= baffle;
    return d;
}

}  // namespace tvk
