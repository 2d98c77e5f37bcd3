#include "domain/impedance_reading.h"

#include <cmath>
#include <functional>

namespace tvk {

namespace {

// The maximum of a function with one peak in [a, b], by golden sections.
double Highest(const std::function<double(double)>& g, double a, double b) {
    const double r = (std::sqrt(5.0) - 1) / 2;
    double c = b - r * (b - a), d = a + r * (b - a);
    double gc = g(c), gd = g(d);
    for (int i = 0; i < 200 && b - a > 1e-9 * (a + b); ++i) {
        if (gc > gd) {
            b = d;
            d = c;
            gd = gc;
            c = b - r * (b - a);
            gc = g(c);
        } else {
            a = c;
            c = d;
            gc = gd;
            d = a + r * (b - a);
            gd = g(d);
        }
    }
    return (a + b) / 2;
}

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
    // On a logarithmic frequency scale the peak is symmetric, and within a
    // decade either side of the motional resonance it is the only one.
    const double fs = At(fit.value, ImpedanceParameter::FS);
    const double lo = std::max(fs / 10, 1.0), hi = fs * 10;
    const auto of_log = [&](double u) { return magnitude(std::exp(u)); };
    PeakReading r;
    r.FS = std::exp(Highest(of_log, std::log(lo), std::log(hi)));
    r.ZM = magnitude(r.FS);
    const double half = std::sqrt(r.ZM * At(fit.value, ImpedanceParameter::RE));
    r.F1 = Passing(magnitude, half, r.FS, lo);
    r.F2 = Passing(magnitude, half, r.FS, hi);
    return r;
}

}  // namespace tvk
