// Several identical drivers acting as one: N drivers wired in parallel or
// in series, each of them optionally an isobaric pair (two cones face to
// face, coupled by a small sealed volume, their coils in parallel).  The
// array is one moving system whose elements the acoustic model takes as
// it takes a single driver's.
#pragma once
#include "core/result.h"

namespace tvk {

// One driver's electromechanical elements, SI units.
struct DriverElements {
    double RE = 0;    // voice-coil resistance, ohm
    double LE = 0;    // voice-coil inductance, H
    double BL = 0;    // force factor, Wb/m (T m)
    double MMS = 0;   // moving mass with the air load, kg
    double CMS = 0;   // suspension compliance, m/N
    double QMS = 0;   // mechanical Q
    double SD = 0;    // piston area, m^2
};

enum class Wiring { Parallel, Series };

struct DriverArray {
    int count = 1;                    // drivers (or isobaric pairs)
    Wiring wiring = Wiring::Parallel;
    bool isobaric = false;            // each unit an isobaric pair
};

// The array as one driver.  N in parallel: RE / N, LE / N, the same BL,
// N MMS, CMS / N, N SD (so N VAS, the same FS and Q).  N in series: N RE,
// N LE, N BL, N MMS, CMS / N, N SD.  An isobaric pair: RE / 2, LE / 2, the
// same BL, twice the moving mass, half the compliance, one cone's SD (so
// VAS / 2, the same FS and Q).  A reason naming the count when it is not
// at least 1.
[[nodiscard]] Result<DriverElements> CombinedDriver(const DriverElements& one, const DriverArray& array);

// The driver's resonance, Hz, its electrical Q at a series resistance
// `rtot` (RE included) and its mechanical Q.
[[nodiscard]] double ResonanceHz(const DriverElements& d);
[[nodiscard]] double ElectricalQ(const DriverElements& d, double rtot);
// VAS, dmc: rho c^2 SD^2 CMS.
[[nodiscard]] double EquivalentVolumeDmc(const DriverElements& d);
// The pass-band level in an infinite baffle at 2.83 V and 1 m in half
// space, with `ra` in series: rho SD BL 2.83 / (2 pi (RE + RA) MMS) Pa.
[[nodiscard]] double PassBandSplDb(const DriverElements& d, double ra);

}  // namespace tvk
