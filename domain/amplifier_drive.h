// The amplifier's drive, told as its r.m.s. voltage: given as volts, or
// as watts into the 8 ohm load an amplifier's power is rated into
// (V = sqrt(8 P)).  A driver's level is rated at 2.83 V (1 W into 8 ohm);
// at V it lies 20 log10(V / 2.83) dB above, whatever the driver's own
// impedance, while the power the driver takes is its own: |V|^2 Re(1 / Z)
// into the impedance Z it shows at each frequency.
#pragma once
#include <complex>

namespace tvk {

inline constexpr double kRatingVolts = 2.83;  // the voltage a driver's level is rated at, V

struct AmplifierDrive {
    double volts = kRatingVolts;  // r.m.s.
};

// The drive of P watts into 8 ohm.
[[nodiscard]] AmplifierDrive DriveOfRatedPower(double watts_into_8_ohm);

// The power the drive would put into 8 ohm, W.
[[nodiscard]] double RatedPowerW(const AmplifierDrive& drive);

// The level at the drive of a driver or box of level SPLA at 2.83 V, dB SPL.
[[nodiscard]] double LevelAtDriveDb(double SPLA, const AmplifierDrive& drive);

// The real power into impedance Z (ohm) at the drive, W.
[[nodiscard]] double PowerIntoW(const AmplifierDrive& drive, std::complex<double> Z);

}  // namespace tvk
