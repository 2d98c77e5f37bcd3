// The physical constants of the design relations, as the suite uses them
// in single precision.
#pragma once

namespace tvk {

constexpr float kSoundSpeed = 344.0f;          // speed of sound in air, m/s
constexpr float kAirDensity = 1.18f;           // density of air, kg/m^3
constexpr float kAirDensityInv = 0.84745765f;  // 1 / 1.18
constexpr float kRefPressure = 0.00002f;       // reference sound pressure, 20 uPa
constexpr float kRefPressureInv = 50000.0f;    // 1 / 20 uPa
constexpr float kRatingLoadOhms = 8.0f;        // the load an amplifier's power is rated into
// Port air speed above which the port is likely to be heard: 5% of the
// speed of sound, m/s.
constexpr double kPortNoiseSpeed = 17;

}  // namespace tvk
