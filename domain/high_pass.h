// The second-order high-pass of a driver in a sealed box, resonance fr and
// total quality factor q, at frequency f with u = f / fr: its denominator
// |1 - u^2 + j u / q| and its magnitude.  The response of the box is the
// magnitude; the cone excursion under a constant force is X0 over the
// denominator.
#pragma once

namespace tvk {

// sqrt((1 - u^2)^2 + u^2 / q^2).
[[nodiscard]] float HighPassDenominator(float f, float fr, float q, int place);

// |u^2 / sqrt((u^2 - 1)^2 + u^2 / q^2)|.
[[nodiscard]] float HighPassMagnitude(float f, float fr, float q, int place);

}  // namespace tvk
