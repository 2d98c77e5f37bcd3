/*
 * Evaluates the reflex box's response and cone excursion, and a closed box's excursion, one
 * frequency at a time in checked single-precision arithmetic. MakeVentedBoxFilter runs first, once
 * per design; the two reflex curves then read its coefficients and its pi without changing them.
 * The caller's place goes unchanged into each checked operation.
 */
#include "domain/vented_box_curves.h"

#include <cmath>

#include "core/checked_math.h"
#include "domain/excursion_search.h"
#include "domain/high_pass.h"

namespace tvk {

namespace {

// Real and imaginary part of D(j w).
struct Denominator {
    float Dr, Di;
};

// With s = j w the even powers of s are real and the odd ones imaginary, so a4 and a2 fall in Dr,
// a3 and a1 in Di.
Denominator DenominatorAt(const VentedBoxFilter& b, float w, int place) {
    const float w2 = Pow(w, 2.0f, place);
    const float w4 = Pow(w, 4.0f, place);
    return {Add(Sub(Mul(w4, b.a4, place), Mul(w2, b.a2, place), place), 1.0f, place),
            Mul(Sub(b.a1, Mul(w2, b.a3, place), place), w, place)};
}

float Omega(float pi, float f, int place) { return Mul(Mul(pi, f, place), 2.0f, place); }

}  // namespace

// VB, FB, QL, QT and the driver's FS are all divisors here, so none may be zero.
VentedBoxFilter MakeVentedBoxFilter(const Driver& d, float VB, float FB, float QL, float QT, float pi, int place) {
    VentedBoxFilter b;
    b.pi = pi;
    b.QL = QL;
    b.ALFA = Div(d.VAS, VB, place);
    b.TB = Div(0.5f, Mul(FB, pi, place), place);
    b.TS = Div(0.5f, Mul(d.FS, pi, place), place);
    const float TB2 = Pow(b.TB, 2.0f, place), TS2 = Pow(b.TS, 2.0f, place);
    b.a4 = Mul(TB2, TS2, place);
    b.a3 = Add(Div(Mul(TB2, b.TS, place), QT, place), Div(Mul(TS2, b.TB, place), QL, place), place);
    b.a2 = Add(Add(Mul(Add(b.ALFA, 1.0f, place), TB2, place), Mul(Div(b.TB, Mul(QT, QL, place), place), b.TS, place),
                   place),
               TS2, place);
    b.a1 = Add(Div(b.TB, QL, place), Div(b.TS, QT, place), place);
    return b;
}

float ReflexResponse(const VentedBoxFilter& b, float f, int place) {
    const float w = Omega(b.pi, f, place);
    const float w2 = Pow(w, 2.0f, place), w4 = Pow(w, 4.0f, place);
    // D is written out again here, squared, instead of taken from DenominatorAt; a change to the
    // polynomial must be made in both.
    const float Dr2 = Pow(Add(Sub(Mul(w4, b.a4, place), Mul(w2, b.a2, place), place), 1.0f, place), 2.0f, place);
    const float Di2 = Mul(w2, Pow(Sub(b.a1, Mul(w2, b.a3, place), place), 2.0f, place), place);
    return std::fabs(Mul(Div(w4, Pow(Add(Dr2, Di2, place), 0.5f, place), place), b.a4, place));
}

float ReflexExcursion(const VentedBoxFilter& b, float f, float X0, int place) {
    const float w = Omega(b.pi, f, place);
    const Denominator D = DenominatorAt(b, w, place);
    // At f = FB, w TB is 1 and Nr vanishes, leaving only the loss term: QL = 7 gives |N| = 1/7.
    const float Nr = Sub(1.0f, Mul(Pow(w, 2.0f, place), Pow(b.TB, 2.0f, place), place), place);
    const float Ni = Div(Mul(w, b.TB, place), b.QL, place);
    // |N| |D| / |D|^2, written with the real and imaginary parts of N D*.
    const float re = Add(Mul(Nr, D.Dr, place), Mul(Ni, D.Di, place), place);
    const float im = Sub(Mul(Ni, D.Dr, place), Mul(Nr, D.Di, place), place);
    const float ND = Sqrt(Add(Pow(re, 2.0f, place), Pow(im, 2.0f, place), place), place);
    const float DD = Add(Pow(D.Dr, 2.0f, place), Pow(D.Di, 2.0f, place), place);
    return Mul(Div(ND, Mul(DD, kExcursionReferenceMm, place), place), X0, place);
}

float ClosedExcursion(float FC, float QTC, float f, float X0, int place) {
    // At f = FC the denominator is 1 / QTC, so X0 = 3 and QTC = 0.7 give 3 * 0.7 / 5 = 0.42.
    return Div(X0, Mul(HighPassDenominator(f, FC, QTC, place), kExcursionReferenceMm, place), place);
}

}  // namespace tvk
