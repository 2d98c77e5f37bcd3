/*
 * Evaluates a polynomial on the imaginary axis by Horner's rule, and its phase slope by running
 * the same rule on the differentiated coefficients.
 */
#include "domain/s_polynomial.h"

#include <numbers>

namespace tvk {

namespace {

std::complex<double> SAt(double f) { return {0, 2 * std::numbers::pi * f}; }

std::complex<double> Horner(const std::vector<double>& c, std::complex<double> s) {
    std::complex<double> v = 0;
    for (auto k = c.rbegin(); k != c.rend(); ++k) v = v * s + *k;
    return v;
}

}  // namespace

std::complex<double> ValueAt(const SPolynomial& p, double f) { return Horner(p.c, SAt(f)); }

double PhaseDelay(const SPolynomial& p, double f) {
    std::vector<double> derivative;
    // The constant term drops out: {1, 3, 5} becomes {3, 10}.
    for (size_t k = 1; k < p.c.size(); ++k) derivative.push_back(double(k) * p.c[k]);
    const std::complex<double> s = SAt(f);
    // d ln P(jw) / dw is j P'/P, so its imaginary part is this real part.
    return (Horner(derivative, s) / Horner(p.c, s)).real();
}

}  // namespace tvk
