// A driver's small-signal parameters from its measured impedance curve: a
// non-linear least-squares fit of the model of driver_impedance.h to the
// complex impedance (real and imaginary parts together) over a band around
// the resonance.  Each point's error is taken relative to the measured
// magnitude, so that the points of the peak count as much as those of the
// coil's rise.
//
// The fit starts from the values a careful reading of the curve gives, as
// the bench method reads them by hand (the peak for FS and ZM, the lowest
// magnitude for RE, the half-power points for the Q factors), and every
// parameter is fitted by its logarithm, so none can turn negative.  A curve
// it cannot fit (no peak in the band, a peak at the band's edge, a model
// that misses the points by more than kMostResidualPercent) is refused with
// the reason.
#pragma once
#include <array>
#include <optional>
#include <vector>

#include "core/result.h"
#include "domain/driver_impedance.h"

namespace tvk {

using ImpedanceCurve = std::vector<MeasuredImpedance>;

// Where the resonance is looked for when no band is given, and the fewest
// points a curve (and a band) must hold there.
inline constexpr double kResonanceSearchFromHz = 5;
inline constexpr double kResonanceSearchToHz = 2000;
inline constexpr int kFewestCurvePoints = 20;
// The band fitted when none is given: a quarter of the resonance to ten
// times it.
inline constexpr double kBandBelowResonance = 4;
inline constexpr double kBandAboveResonance = 10;
// A fit whose points stand further from the model than this (the root
// mean square of the relative errors) is no fit.
inline constexpr double kMostResidualPercent = 10;

struct FrequencyBand {
    double from_hz = 0, to_hz = 0;
};

struct ImpedanceFitRequest {
    CoilModel coil = CoilModel::Inductance;
    std::optional<double> RE;          // measured apart (a DC reading): not fitted
    std::optional<FrequencyBand> band; // default: around the resonance
};

using ImpedanceCovariance = std::array<ImpedanceValues, kImpedanceParameters>;

struct ImpedanceFit {
    CoilModel coil = CoilModel::Inductance;
    ImpedanceValues value{};  // the fitted values (RE as given when it was)
    ImpedanceValues se{};     // their standard errors; 0 for a value not fitted
    // The covariance of the values, from the fit's Jacobian and residual;
    // 0 in the rows and columns of a value not fitted.
    ImpedanceCovariance covariance{};
    double QTS = 0, QTS_se = 0;
    double residual_pct = 0;  // root mean square of the relative errors
    FrequencyBand band;       // the frequencies fitted
    int points = 0;           // the points of the curve in the band
};

// The fit of `curve` (frequencies increasing); a reason when there is none.
Result<ImpedanceFit> FitImpedance(const ImpedanceCurve& curve, const ImpedanceFitRequest& request);

}  // namespace tvk
