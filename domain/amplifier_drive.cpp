/*
 * Converts between the amplifier's voltage and its power or level, with the rating load as the
 * common reference.
 */
#include "domain/amplifier_drive.h"

#include <cmath>

#include "core/physical_constants.h"

namespace tvk {

namespace {

constexpr double kLoad = double(kRatingLoadOhms);

}  // namespace

AmplifierDrive DriveOfRatedPower(double watts_into_8_ohm) { return {std::sqrt(watts_into_8_ohm * kLoad)}; }

double RatedPowerW(const AmplifierDrive& drive) { return drive.volts * drive.volts / kLoad; }

double LevelAtDriveDb(double SPLA, const AmplifierDrive& drive) {
    return SPLA + 20 * std::log10(drive.volts / kRatingVolts);
}

// Only the real part of 1 / Z takes power: 10 V into 4 + 3i ohm gives 100 * 0.16 = 16 W.
double PowerIntoW(const AmplifierDrive& drive, std::complex<double> Z) {
    return drive.volts * drive.volts * (1.0 / Z).real();
}

}  // namespace tvk
