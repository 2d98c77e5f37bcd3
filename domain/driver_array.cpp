/*
 * Reduces an array of identical drivers to one equivalent set of elements, from which the other
 * functions compute resonance, Q, volume and level. The isobaric pair is formed first and the
 * wiring is then applied to it as to a single driver.
 */
#include "domain/driver_array.h"

#include <cmath>
#include <numbers>
#include <string>

#include "core/physical_constants.h"

namespace tvk {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDriveVolts = 2.83;  // 1 W into 8 ohm

// BL stays because the coils share the total current, so the force per ampere is one driver's.
DriverElements Parallel(DriverElements d, double n) {
    d.RE /= n;
    d.LE /= n;
    d.MMS *= n;
    d.CMS /= n;
    d.SD *= n;
    return d;
}

// One current flows through every coil, so the forces add and BL grows with n.
DriverElements Series(DriverElements d, double n) {
    d.RE *= n;
    d.LE *= n;
    d.BL *= n;
    d.MMS *= n;
    d.CMS /= n;
    d.SD *= n;
    return d;
}

}  // namespace

Result<DriverElements> CombinedDriver(const DriverElements& one, const DriverArray& array) {
    if (array.count < 1)
        return Reason{"the number of drivers must be at least 1, not " + std::to_string(array.count)};
    DriverElements unit = one;
    if (array.isobaric) {
        // Two cones moving as one: the moving system of a parallel pair
        // with one cone's area.
        unit = Parallel(one, 2);
        // Undoes the doubled area, as the pair radiates with one cone.
        unit.SD = one.SD;
    }
    const double n = array.count;
    // With RE 6, two isobaric units in series give 3 * 2 = 6 ohm.
    return array.wiring == Wiring::Parallel ? Parallel(unit, n) : Series(unit, n);
}

double ResonanceHz(const DriverElements& d) { return 1 / (2 * kPi * std::sqrt(d.MMS * d.CMS)); }

double ElectricalQ(const DriverElements& d, double rtot) {
    return 2 * kPi * ResonanceHz(d) * d.MMS * rtot / (d.BL * d.BL);
}

double EquivalentVolumeDmc(const DriverElements& d) {
    const double rho = kAirDensity, c = kSoundSpeed;
    return rho * c * c * d.SD * d.SD * d.CMS * 1000;
}

double PassBandSplDb(const DriverElements& d, double ra) {
    // Two drivers in parallel with ra 0 double p, about 6 dB more: RE halves while SD / MMS is
    // unchanged.
    const double p = double(kAirDensity) * d.SD * d.BL * kDriveVolts / (2 * kPi * (d.RE + ra) * d.MMS);
    return 20 * std::log10(p / double(kRefPressure));
}

}  // namespace tvk
