#include "domain/high_pass_filter.h"

#include <cmath>
#include <numbers>
#include <span>

namespace tvk {

namespace {

// A pole of a low-pass prototype of corner 1 rad/s: its natural frequency
// and quality; Q 0 marks a real pole at -w.
struct PrototypePole {
    double w;
    double Q;
};

// The Bessel prototypes normalised to -3 dB at 1 rad/s, from the roots of
// the reverse Bessel polynomials scaled to that corner.
constexpr PrototypePole kBessel1[] = {{1.0, 0}};
constexpr PrototypePole kBessel2[] = {{1.2720196495140685, 0.5773502691896258}};
constexpr PrototypePole kBessel3[] = {{1.3226757999104444, 0}, {1.4476171331469865, 0.6910466258250713}};
constexpr PrototypePole kBessel4[] = {{1.4301715599939893, 0.5219345816689801},
                                      {1.6033575162169713, 0.805538281841666}};
constexpr std::span<const PrototypePole> kBessel[] = {kBessel1, kBessel2, kBessel3, kBessel4};

// The Butterworth prototype of order n: poles on the unit circle, each
// pair at (n + 1 - 2k) pi / 2n from the negative real axis with
// Q = 1 / (2 cos angle), and a real pole at 1 when n is odd.
std::vector<PrototypePole> ButterworthPoles(int n) {
    std::vector<PrototypePole> poles;
    if (n % 2 == 1) poles.push_back({1.0, 0});
    for (int k = 1; k <= n / 2; ++k)
        poles.push_back({1.0, 1.0 / (2.0 * std::cos((n + 1 - 2 * k) * std::numbers::pi / (2.0 * n)))});
    return poles;
}

std::vector<PrototypePole> PrototypeOf(HighPassFamily family, int order) {
    switch (family) {
        case HighPassFamily::Butterworth: return ButterworthPoles(order);
        case HighPassFamily::Bessel: {
            const std::span<const PrototypePole> poles = kBessel[order - 1];
            return {poles.begin(), poles.end()};
        }
        case HighPassFamily::LinkwitzRiley: {
            std::vector<PrototypePole> half = ButterworthPoles(order / 2);
            std::vector<PrototypePole> poles = half;
            poles.insert(poles.end(), half.begin(), half.end());
            return poles;
        }
    }
    return {};
}

AnalogSection HighPassSectionOf(PrototypePole p, double wc) {
    const double w0 = wc / p.w;
    AnalogSection q;
    if (p.Q == 0) {
        q.b0 = 0, q.b1 = 1;
        q.a0 = w0, q.a1 = 1;
    } else {
        q.b0 = 0, q.b2 = 1;
        q.a0 = w0 * w0, q.a1 = w0 / p.Q, q.a2 = 1;
    }
    return q;
}

}  // namespace

bool HasOrder(HighPassFamily family, int order) {
    if (order < kLowestFilterOrder || order > kHighestFilterOrder) return false;
    return family != HighPassFamily::LinkwitzRiley || order % 2 == 0;
}

std::vector<AnalogSection> HighPassSections(const HighPassFilter& filter) {
    if (!HasOrder(filter.family, filter.order)) return {};
    const double wc = 2 * std::numbers::pi * filter.corner_hz;
    std::vector<AnalogSection> sections;
    for (const PrototypePole& p : PrototypeOf(filter.family, filter.order))
        sections.push_back(HighPassSectionOf(p, wc));
    return sections;
}

}  // namespace tvk
