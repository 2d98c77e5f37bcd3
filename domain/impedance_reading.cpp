#include "domain/impedance_reading.h"

#include <cmath>
#include <functional>

#include "domain/curve_search.h"

namespace tvk {

namespace {

// Where g, above `level` at `inside`, first falls to it on the way
// towards `limit`: found in steps of 1% in frequency, then halved down
// (NaN when it does not fall before the limit).
double Passing(const std::function<double(double)>& g, double level, double inside, double limit) {
    const double step = limit > inside ? 1.01 : 1 / 1.01;
    double outside = inside * step;
    while (g(outside) > level) {
        inside = outside;
        outside *= step;
        if ((outside - limit) * (step - 1) > 0) return NAN;
    }
    for (int i = 0; i < 200 && std::abs(outside - inside) > 1e-9 * inside; ++i) {
        const double mid = std::sqrt(inside * outside);
        (g(mid) > level ? inside : outside) = mid;
    }
    return std::sqrt(inside * outside);
}

}  // namespace

PeakReading ReadPeak(const ImpedanceFit& fit) {
    const auto magnitude = [&](double hz) { return std::abs(DriverImpedance(fit.value, fit.coil, hz)); };
    // Within a decade either side of the motional resonance the peak is the
    // only one.
    const double fs = At(fit.value, ImpedanceParameter::FS);
    const double lo = std::max(fs / 10, 1.0), hi = fs * 10;
    PeakReading r;
    const CurvePoint peak = HighestPoint(magnitude, lo, hi);
    r.FS = peak.f;
    r.ZM = peak.value;
    const double half = std::sqrt(r.ZM * At(fit.value, ImpedanceParameter::RE));
    r.F1 = Passing(magnitude, half, r.FS, lo);
    r.F2 = Passing(magnitude, half, r.FS, hi);
    return r;
}

}  // namespace tvk
