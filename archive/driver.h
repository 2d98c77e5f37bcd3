// The current driver of a work program: the record fields plus the values
// derived from them, which are never stored.
#pragma once
#include <cmath>

#include "archive/driver_record.h"

namespace tvk {

struct Driver : DriverRecord {
    float SD = 0;      // piston area, m^2
    float MSKG = 0;    // MS in kilograms
    float P283 = 0;    // sound pressure at 1 m for 2.83 V, Pa
    float MAStep = 0;  // mass added by one moving-mass variation, g; the default of the next one
};

// Every record field and derived value to 0 and the model to 20 blanks, as
// the designers do when no driver is chosen.  MAStep is the user's last
// entry, not a driver quantity, and is kept.
inline void ResetDriver(Driver& d) {
    const float step = d.MAStep;
    d = Driver{};
    static_cast<DriverRecord&>(d) = EmptyDriverRecord();
    d.MAStep = step;
}

// Pi as every program computes it once at start: 4 * atan(1) in single
// precision.
inline float ComputePi() { return 4.0f * std::atan(1.0f); }

}  // namespace tvk
