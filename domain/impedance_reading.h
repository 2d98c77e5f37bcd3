// The bench readings of a fitted impedance curve, taken as a careful user
// takes them at the bench with a generator and a voltmeter: the frequency
// of the highest impedance (FS, or FM with the added mass) and the
// impedance there (ZM), then the frequencies below and above it where the
// impedance has fallen to sqrt(ZM RE) (F1 and F2).  The coil's inductance
// moves the peak a little off the motional resonance, and the readings
// keep that, as the meter would.
#pragma once
#include "domain/impedance_fit.h"

namespace tvk {

struct PeakReading {
    double FS = 0, ZM = 0, F1 = 0, F2 = 0;
};

// The readings of the fitted curve within its band.
PeakReading ReadPeak(const ImpedanceFit& fit);

}  // namespace tvk
