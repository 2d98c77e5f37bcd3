/*
 * Works out what added series resistance does to a driver's level and electrical Q; RTOT comes
 * first because both results read it.
 */
#include "domain/series_resistance.h"

#include "core/checked_math.h"
#include "core/physical_constants.h"

namespace tvk {

SeriesResistance SeriesResistanceOf(const Driver& d, float RA, int place) {
    SeriesResistance s;
    s.RTOT = Add(d.RE, RA, place);
    // With RA equal to RE the pressure halves, about 6 dB less, and QE doubles.
    const float pressure = Div(Mul(d.P283, d.RE, place), s.RTOT, place);
    s.SPLA = Mul(20.0f, Log10(Mul(pressure, kRefPressureInv, place), place), place);
    s.QE = SeriesElectricalQ(d.QES, s.RTOT, d.RE, place);
    return s;
}

float SeriesElectricalQ(float QES, float RTOT, float RE, int place) { return Div(Mul(QES, RTOT, place), RE, place); }

float ParallelQ(float a, float b, int place) {
    return Div(1.0f, Add(Div(1.0f, a, place), Div(1.0f, b, place), place), place);
}

}  // namespace tvk
