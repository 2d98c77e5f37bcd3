// Single-precision arithmetic that stops with a numbered failure instead of
// producing an infinity or an undefined value: division by zero 11,
// overflow 6, a root or logarithm out of its domain 5.  `place` is the
// number shown after " alla linea".
#pragma once
#include <cmath>

#include "core/failure.h"

namespace tvk {

[[noreturn]] inline void Fail(int number, int place) { throw Failure{number, place}; }

// The value itself, or failure 6 when it is not a finite number.
inline float Fin(float v, int place) {
    if (!std::isfinite(v)) Fail(kOverflow, place);
    return v;
}
inline float Div(float a, float b, int place) {
    if (b == 0.0f) Fail(kDivisionByZero, place);
    return Fin(a / b, place);
}
inline float Sqrt(float x, int place) {
    if (x < 0.0f) Fail(kIllegalFunctionCall, place);
    return std::sqrt(x);
}
// Natural logarithm.
inline float Ln(float x, int place) {
    if (x <= 0.0f) Fail(kIllegalFunctionCall, place);
    return std::log(x);
}
// Base-10 logarithm as ln(x) / ln(10).
inline float Log10(float x, int place) { return Ln(x, place) / std::log(10.0f); }
// a to the power b; a negative base needs a whole exponent.
inline float Pow(float a, float b, int place) {
    if (a < 0.0f && b != std::floor(b)) Fail(kIllegalFunctionCall, place);
    if (a == 0.0f && b < 0.0f) Fail(kDivisionByZero, place);
    return Fin(std::pow(a, b), place);
}
// Addition, subtraction and multiplication that check for overflow.
inline float Mul(float a, float b, int place) { return Fin(a * b, place); }
inline float Add(float a, float b, int place) { return Fin(a + b, place); }
inline float Sub(float a, float b, int place) { return Fin(a - b, place); }
// x * x.
inline float Square(float x, int place) { return Mul(x, x, place); }

}  // namespace tvk
