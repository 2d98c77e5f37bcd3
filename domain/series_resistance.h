// The driver with a resistance RA added in series: the total resistance,
// the electrical Q it raises and the level it lowers.  Both designers use
// these relations as soon as RA is known.
#pragma once
#include "domain/driver.h"

namespace tvk {

struct SeriesResistance {
    float RTOT = 0;  // RE + RA, ohm
    float QE = 0;    // electrical Q with RA in series
    float SPLA = 0;  // level at 2.83 V / 1 m with RA in series, dB SPL
};

// In this order: RTOT = RE + RA; SPLA = 20 log10((P283 RE / RTOT) 50000),
// the pressure with RA over 20 uPa; QE = QES RTOT / RE.
[[nodiscard]] SeriesResistance SeriesResistanceOf(const Driver& d, float RA, int place);

// QE = QES RTOT / RE.
[[nodiscard]] float SeriesElectricalQ(float QES, float RTOT, float RE, int place);

// 1 / (1/a + 1/b): two quality factors acting together, such as the total
// Q of the mechanical QMS and the electrical QE.
[[nodiscard]] float ParallelQ(float a, float b, int place);

}  // namespace tvk
