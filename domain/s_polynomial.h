// A polynomial in the Laplace variable s with real coefficients, as the
// box responses are written: its value on the frequency axis s = j w and
// the group delay of its phase.
#pragma once
#include <complex>
#include <vector>

namespace tvk {

// c[0] + c[1] s + c[2] s^2 + ...
struct SPolynomial {
    std::vector<double> c;
};

// The value at s = j 2 pi f.
[[nodiscard]] std::complex<double> ValueAt(const SPolynomial& p, double f);

// d arg P(j w) / d w at w = 2 pi f, in seconds: Re(P'(s) / P(s)).  For a
// response N / D whose numerator is a constant times a power of s this is
// the response's group delay, D's alone.
[[nodiscard]] double PhaseDelay(const SPolynomial& p, double f);

}  // namespace tvk
