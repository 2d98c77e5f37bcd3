// What a hobbyist reads off a box beyond its design panel, the same for a
// closed and a vented box: the group delay, the impedance the amplifier
// sees, the air speed in the port, the largest level the cone's linear
// excursion and the coil's rated power allow, and the curves tabulated
// against frequency.
//
// A box is described by its responses as functions of frequency (Hz),
// built from the design's single-precision values and evaluated in double
// precision: the closed box in domain/closed_box_analyses.h, the vented
// box in domain/vented_box_analyses.h.
#pragma once
#include <complex>
#include <functional>
#include <optional>
#include <vector>

#include "core/physical_constants.h"
#include "domain/curve_search.h"
#include "domain/s_polynomial.h"

namespace tvk {

// Rated data of a driver that the archive has no room for; each one is
// absent unless the data sheet gives it.
struct RatedValues {
    std::optional<double> XLIN;  // one-way linear excursion, mm
    std::optional<double> PE;    // thermal power handling, W into the driver's nominal impedance
    std::optional<double> LE;    // voice-coil inductance, mH
};

// One box of one driver.  `transfer` is the acoustic response normalised
// to 1 in the pass band (0 dB: the level SPLA at 1 m in half space);
// `port_speed` is empty for a box without a port, or with a port too short
// to build.
struct BoxResponse {
    std::function<std::complex<double>(double f)> transfer;
    std::function<double(double f)> group_delay_s;   // d arg D(j w) / d w, s
    std::function<double(double f)> excursion_mm;    // peak one-way cone excursion at PMAX
    std::function<std::complex<double>(double f)> impedance;  // ohm, without RA
    std::function<double(double f)> port_speed;      // peak air speed in the port at PMAX, m/s
    double PMAX = 0;   // W into 8 ohm
    double SPLA = 0;   // dB SPL at 2.83 V and 1 m, with RA
    double FLM = 0;    // lowest frequency of the music programme, Hz
    double ZN = 8;     // the driver's nominal impedance, ohm: the load PE is rated into
    RatedValues rated;
};

// The coil's inductance LE in the driver's electrical branch.  The motional
// impedance BL^2 / Z_M(s) is written as num(s) / den(s) (ohm); with RTOT =
// RE + RA in series the coil's current, and with it the force on the cone
// and every acoustic quantity, is that of the box without LE times
//   K(s) = (RTOT den + num) / (RTOT den + num + s LE den),
// and the group delay grows by K's.  The impedance already holds j w LE.
void AddCoilInductance(BoxResponse& box, const SPolynomial& num, const SPolynomial& den, double RTOT, double LE_H);

// Whether each rated value the data sheet gives is a positive number.
[[nodiscard]] bool Plausible(const RatedValues& rated);

// The cone's peak displacement at PMAX, mm: the peak force of PMAX into the
// 8 ohm rating load, sqrt(2) BL sqrt(8 PMAX) / RTOT through the total
// series resistance RTOT, against the stiffness 4 pi^2 F^2 MSKG of the
// cone's mass resonating at F.
[[nodiscard]] double ExcursionScaleMm(double BL, double PMAX, double RTOT, double MSKG, double F);

// Bands of the searches.
constexpr double kGroupDelayFrom = 10, kGroupDelayTo = 1000;     // Hz
constexpr double kImpedanceFrom = 1, kImpedanceTo = 20000;      // Hz
constexpr double kAnalysisTop = 1000;  // upper end of the searches from FLM up, Hz

// 20 log10 |H(j 2 pi f)|.
[[nodiscard]] double LevelDb(const BoxResponse& box, double f);
// The level at PMAX: SPLA + 10 log10(PMAX) + LevelDb.
[[nodiscard]] double SplAtPmaxDb(const BoxResponse& box, double f);

// The power PE allows, in watts into 8 ohm as PMAX is given: PE into the
// nominal impedance ZN is the voltage sqrt(PE ZN), PE ZN / 8 into 8 ohm.
// None without PE.
[[nodiscard]] std::optional<double> ThermalLimitW(const BoxResponse& box);

// Where the response comes up to 3 dB below its pass band: every crossing
// of -3 dB from 1 Hz to 20 kHz up to the upper end of the stop band (a
// response that dips back below -3 dB crosses three times), lowest first,
// and F3_CURVE the highest frequency at which the level rises through
// -3 dB.  None when the level never rises through it.
struct PassBandEdge {
    double F3_CURVE = 0;              // Hz
    std::vector<double> crossings;    // Hz, the last one F3_CURVE
};
[[nodiscard]] std::optional<PassBandEdge> PassBandEdgeOf(const BoxResponse& box);

// The group delay's peak from 10 Hz to 1 kHz where the level lies within
// 10 dB of the pass band: deeper in the stop band the group delay only
// tends to its low-frequency asymptote, which is no peak a listener hears.
// None when the level never comes within 10 dB in that band.
constexpr double kGroupDelayLevelWindow = 10;  // dB below the pass band
struct GroupDelayPeak {
    double GD_PEAK = 0;    // ms
    double GD_PEAK_F = 0;  // Hz
};
[[nodiscard]] std::optional<GroupDelayPeak> PeakGroupDelay(const BoxResponse& box);

// The impedance's peaks over 1 Hz to 20 kHz, lowest first, and its lowest
// magnitude above the highest-frequency peak (none without a peak).
struct ImpedancePoint {
    double f = 0;    // Hz
    double ohm = 0;  // |Z|
};
struct ImpedanceFeatures {
    std::vector<ImpedancePoint> Z_PEAKS;
    std::optional<ImpedancePoint> Z_MIN;
};
[[nodiscard]] ImpedanceFeatures ImpedanceFeaturesOf(const BoxResponse& box);

// The port's air speed at its fastest from FLM up.
struct PortSpeedPeak {
    double VP_MAX = 0;     // m/s
    double VP_MAX_F = 0;   // Hz
    bool VP_NOISE = false; // VP_MAX above kPortNoiseSpeed
};
[[nodiscard]] std::optional<PortSpeedPeak> PeakPortSpeed(const BoxResponse& box);

// The largest level with XLIN known.  P_X(f) = PMAX (XLIN / X(f))^2 is the
// power at which the cone just reaches XLIN; the level is limited by PMAX,
// by PE when given and by P_X.
struct MaxSplLimits {
    double XMAX = 0;             // largest excursion at PMAX from FLM up, mm
    double XMAX_F = 0;           // its frequency, Hz
    double P_XLIN = 0;           // lowest P_X from FLM up, W
    bool XLIN_EXCEEDED = false;  // XMAX beyond XLIN
};
[[nodiscard]] std::optional<MaxSplLimits> MaxSplLimitsOf(const BoxResponse& box);
// P_X(f); none without XLIN.
[[nodiscard]] std::optional<double> ExcursionLimitedPower(const BoxResponse& box, double f);
// SPLA + 10 log10(min(PMAX, PE's limit, P_X(f))) + LevelDb; none without
// XLIN.
[[nodiscard]] std::optional<double> MaxSplDb(const BoxResponse& box, double f);

// One row of the tabulated curves.
struct CurveSample {
    double f = 0;                // Hz
    double level_db = 0;         // relative to the pass band
    double spl_db = 0;           // at PMAX, 1 m
    double excursion_mm = 0;     // at PMAX
    double group_delay_ms = 0;
    double impedance_ohm = 0;
    double impedance_deg = 0;
    double phase_deg = 0;              // of the response, -180 to 180
    double radiator_excursion_mm = 0;  // the passive radiators' peak at PMAX; 0 without
    std::optional<double> port_speed_ms;  // boxes with a port
    std::optional<double> max_spl_db;     // with XLIN
};
// At 48 points an octave from `from`, ending at `to` (domain/octave_grid.h);
// none when a value would not be a finite number (values far outside any
// real driver's), so that a table never holds infinity or NaN.
[[nodiscard]] std::optional<std::vector<CurveSample>> CurveSamples(const BoxResponse& box, double from, double to);

// Whether every number of the analyses is finite.
[[nodiscard]] bool AllFinite(const std::optional<GroupDelayPeak>& g);
[[nodiscard]] bool AllFinite(const std::optional<PassBandEdge>& e);
[[nodiscard]] bool AllFinite(const ImpedanceFeatures& z);
[[nodiscard]] bool AllFinite(const std::optional<PortSpeedPeak>& p);
[[nodiscard]] bool AllFinite(const std::optional<MaxSplLimits>& m);

}  // namespace tvk
