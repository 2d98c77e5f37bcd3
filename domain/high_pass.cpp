#include "domain/high_pass.h"

#include <cmath>

#include "core/checked_math.h"

namespace tvk {

namespace {

// The denominator from u^2.  (u^2 - 1)^2 and (1 - u^2)^2 are the same
// number.
float DenominatorOfSquare(float u2, float q, int place) {
    return Sqrt(Add(Square(Sub(u2, 1.0f, place), place), Div(u2, Square(q, place), place), place), place);
}

}  // namespace

float HighPassDenominator(float f, float fr, float q, int place) {
    return DenominatorOfSquare(Square(Div(f, fr, place), place), q, place);
}

float HighPassMagnitude(float f, float fr, float q, int place) {
    const float u2 = Square(Div(f, fr, place), place);
    return std::fabs(Div(u2, DenominatorOfSquare(u2, q, place), place));
}

}  // namespace tvk
