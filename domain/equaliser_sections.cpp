/*
 * Computes section coefficients, numerator before denominator, each from the constant term up to
 * s^2.
 */
#include "domain/equaliser_sections.h"

#include <cmath>
#include <numbers>

namespace tvk {

namespace {

double Radians(double hz) { return 2 * std::numbers::pi * hz; }

}  // namespace

AnalogSection LinkwitzSection(const LinkwitzTransform& t) {
    const double w0 = Radians(t.F0), wp = Radians(t.FP);
    return {w0 * w0, w0 / t.Q0, 1, wp * wp, wp / t.QP, 1};
}

AnalogSection PeakingSection(const ParametricEq& eq) {
    const double w0 = Radians(eq.HZ);
    // Zeros and poles each supply half the gain: 6 dB gives A = 1.413 and A^2 = 2.
    const double A = std::pow(10.0, eq.DB / 40);
    return {w0 * w0, A * w0 / eq.Q, 1, w0 * w0, w0 / (A * eq.Q), 1};
}

}  // namespace tvk
