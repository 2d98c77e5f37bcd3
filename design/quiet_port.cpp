/*
 * Scales a port's diameter by the square root of its air speed over the noise limit, then finds
 * the tube length that keeps the tuning and tests the fit.
 */
#include "design/quiet_port.h"

#include <cmath>

#include "core/failure.h"
#include "core/physical_constants.h"
#include "domain/vented_box.h"

namespace tvk {

namespace {
constexpr int kNoPlace = 0;
}

std::optional<QuietPort> QuietPortOf(double dt, double vp_max, double vb, double fb, const BoxContents& box,
                                     const BoxShape& shape) {
    for (double x : {dt, vp_max, vb, fb})
        if (!std::isfinite(x) || !(x > 0)) return std::nullopt;
    // With the limit at 17 m/s, a 50 mm tube at 34 m/s scales to 70.7 and becomes 71 mm; at 8.5
    // m/s a 100 mm tube shrinks to 71.
    QuietPort q;
    // v DT^2 stays the same: DT' = DT sqrt(VP_MAX / 17), up to a whole mm
    // as the designer's own diameters are.
    q.DT = std::ceil(dt * std::sqrt(vp_max / kPortNoiseSpeed));
    try {
        const PortLength length = ComputePortLength(float(q.DT), float(fb), float(vb), kNoPlace);
        q.LT = length.LT;
        q.buildable = length.realizable;
    } catch (const Failure&) {
        return std::nullopt;
    }
    if (!std::isfinite(q.LT)) return std::nullopt;
    BoxContents with_tube = box;
    with_tube.DT = q.DT;
    // An unbuildable length goes in as 0, and fits is false then whatever the dimensions say.
    with_tube.LT = q.buildable ? q.LT : 0;
    const std::optional<BoxDimensions> d = DimensionsOf(with_tube, shape);
    q.fits = q.buildable && d && d->PORT_FITS;
    return q;
}

}  // namespace tvk
