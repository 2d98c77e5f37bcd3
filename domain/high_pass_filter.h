// The protective high-pass ahead of the amplifier: Butterworth, Bessel or
// Linkwitz-Riley, of order 1 to 4, with its corner in Hz, as a cascade of
// analog sections.
//
// Each family is a low-pass prototype of corner 1 rad/s turned into a
// high-pass by s -> wc / s: a prototype pole pair of natural frequency w
// and quality Q becomes s^2 / (s^2 + (w0 / Q) s + w0^2) with w0 = wc / w,
// a real prototype pole at w becomes s / (s + wc / w).
//
// The corner: a Butterworth is -3 dB there; a Bessel is normalised the
// same way, -3 dB at the corner, as a box designer asks for a high-pass
// "at 20 Hz" (not phase-matched to the Butterworth of the same corner); a
// Linkwitz-Riley, two Butterworths of half its order in cascade, is -6 dB
// there.  A Linkwitz-Riley exists only in even orders, 2 and 4.
#pragma once
#include <vector>

#include "domain/analog_sections.h"

namespace tvk {

enum class HighPassFamily { Butterworth, Bessel, LinkwitzRiley };

inline constexpr int kLowestFilterOrder = 1;
inline constexpr int kHighestFilterOrder = 4;

struct HighPassFilter {
    HighPassFamily family = HighPassFamily::Butterworth;
    int order = 2;
    double corner_hz = 20;
};

// Whether the family is built in that order: 1 to 4, and even for a
// Linkwitz-Riley.
[[nodiscard]] bool HasOrder(HighPassFamily family, int order);

// The filter's sections, a first-order one first when the order is odd;
// none when the family has no such order (the inputs' rules refuse it
// beforehand).
[[nodiscard]] std::vector<AnalogSection> HighPassSections(const HighPassFilter& filter);

}  // namespace tvk
