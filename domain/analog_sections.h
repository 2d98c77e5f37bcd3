// A filter as a cascade of analog second-order sections: each section
// (b0 + b1 s + b2 s²) / (a0 + a1 s + a2 s²) in the Laplace variable s, a
// first-order one with b2 = a2 = 0.  The signal before the driver (a
// protective high-pass, a Linkwitz transform, equalisers) is given to the
// acoustic model in this form and evaluated at s = j 2π f, per frequency,
// with no allocation and no call through a pointer per point.
#pragma once
#include <complex>
#include <vector>

namespace tvk {

struct AnalogSection {
    double b0 = 1, b1 = 0, b2 = 0;
    double a0 = 1, a1 = 0, a2 = 0;
};

// The cascade's gain at s: the product of its sections (1 when empty).
inline std::complex<double> CascadeAt(const std::vector<AnalogSection>& sections, std::complex<double> s) {
    std::complex<double> h = 1;
    for (const AnalogSection& q : sections) h *= (q.b0 + s * (q.b1 + s * q.b2)) / (q.a0 + s * (q.a1 + s * q.a2));
    return h;
}

}  // namespace tvk
