/*
 * Evaluates the frequency curves one point at a time from coefficients that are computed once per
 * design. MakeVentedBox comes first, since both vented-box curves and ComputeClosedBox read its
 * result. ComputeClosedBox then leaves FC and QTC in the working set, for passing to the two
 * closed-box curves. The arithmetic goes through checked operations that carry the place code of
 * the step they belong to.
 */
#include "programs/tvkreflx/reflex_curves.h"

#include <cmath>

#include "programs/tvkreflx/places.h"
#include "core/checked_math.h"

namespace tvk {

namespace {

// Real and imaginary part of D(j w).
struct Denominator {
    float Dr, Di;
};

// With s = j w, s^4 becomes w^4 and s^2 becomes -w^2, so a4, a2 and the 1 make up the real part.
// The odd powers a3 and a1 make up the imaginary part, with one w factored out.
Denominator DenominatorAt(const VentedBox& b, float w, int place) {
    const float w2 = Pow(w, 2.0f, place);
    const float w4 = Pow(w, 4.0f, place);
    return {Add(Sub(Mul(w4, b.a4, place), Mul(w2, b.a2, place), place), 1.0f, place),
            Mul(Sub(b.a1, Mul(w2, b.a3, place), place), w, place)};
}

float Omega(float pi, float f, int place) { return Mul(Mul(pi, f, place), 2.0f, place); }

}  // namespace

// VB, FB, FS, QT and QL are all divisors here, so each must be set and nonzero before the call.
VentedBox MakeVentedBox(const ReflexDesign& w) {
    constexpr int place = reflex_places::kBoxCoefficients;
    const Driver& d = w.driver;
    VentedBox b;
    b.pi = w.pi;
    b.QL = w.QL;
    b.ALFA = Div(d.VAS, w.VB, place);
    b.TB = Div(0.5f, Mul(w.FB, w.pi, place), place);
    b.TS = Div(0.5f, Mul(d.FS, w.pi, place), place);
    const float TB2 = Pow(b.TB, 2.0f, place), TS2 = Pow(b.TS, 2.0f, place);
    b.a4 = Mul(TB2, TS2, place);
    b.a3 = Add(Div(Mul(TB2, b.TS, place), w.QT, place), Div(Mul(TS2, b.TB, place), w.QL, place), place);
    b.a2 = Add(Add(Mul(Add(b.ALFA, 1.0f, place), TB2, place),
                     Mul(Div(b.TB, Mul(w.QT, w.QL, place), place), b.TS, place), place),
                TS2, place);
    b.a1 = Add(Div(b.TB, w.QL, place), Div(b.TS, w.QT, place), place);
    return b;
}

// The result is 0 at f = 0 and tends to 1 at high frequencies. When FB = FS and f is that
// frequency, the imaginary part vanishes and the result is 1 / (ALFA + 1 / (QT QL)): ALFA 2, QT
// 0.4 and QL 7 give about 0.42.
float ReflexResponse(const VentedBox& b, float f) {
    constexpr int place = reflex_places::kReflexResponse;
    const float w = Omega(b.pi, f, place);
    const float w2 = Pow(w, 2.0f, place), w4 = Pow(w, 4.0f, place);
    const float Dr2 = Pow(Add(Sub(Mul(w4, b.a4, place), Mul(w2, b.a2, place), place), 1.0f, place), 2.0f, place);
    const float Di2 = Mul(w2, Pow(Sub(b.a1, Mul(w2, b.a3, place), place), 2.0f, place), place);
    return std::fabs(Mul(Div(w4, Pow(Add(Dr2, Di2, place), 0.5f, place), place), b.a4, place));
}

float ReflexExcursion(const VentedBox& b, float f, float X0) {
    constexpr int place = reflex_places::kReflexExcursion;
    const float w = Omega(b.pi, f, place);
    const Denominator D = DenominatorAt(b, w, place);
    // w TB equals f / FB, so this part is 0 at the tuning frequency and only the loss term 1 / QL
    // is left there, which is why the cone moves so little at FB.
    const float Nr = Sub(1.0f, Mul(Pow(w, 2.0f, place), Pow(b.TB, 2.0f, place), place), place);
    const float Ni = Div(Mul(w, b.TB, place), b.QL, place);
    // |N| |D| / |D|^2, written with the real and imaginary parts of N D*.
    const float re = Add(Mul(Nr, D.Dr, place), Mul(Ni, D.Di, place), place);
    const float im = Sub(Mul(Ni, D.Dr, place), Mul(Nr, D.Di, place), place);
    const float ND = Sqrt(Add(Pow(re, 2.0f, place), Pow(im, 2.0f, place), place), place);
    const float DD = Add(Pow(D.Dr, 2.0f, place), Pow(D.Di, 2.0f, place), place);
    return Mul(Div(ND, Mul(DD, 5.0f, place), place), X0, place);
}

void ComputeClosedBox(ReflexDesign& w, const VentedBox& b) {
    constexpr int place = reflex_places::kClosedBox;
    const Driver& d = w.driver;
    // Series resistance raises the electrical Q in proportion: QES 0.4 with RE 6 and RTOT 7.5
    // gives 0.5.
    w.QE = Div(Mul(d.QES, w.RTOT, place), d.RE, place);
    const float qtc_driver =
        Div(1.0f, Add(Div(1.0f, d.QMS, place), Div(1.0f, w.QE, place), place), place);
    // The box raises resonance and Q by the same factor: ALFA 3 doubles both, so FS 30 and a
    // driver Q of 0.45 give FC 60 and QTC 0.9.
    w.FC = Mul(Sqrt(Add(b.ALFA, 1.0f, place), place), d.FS, place);
    w.QTC = Div(Mul(qtc_driver, w.FC, place), d.FS, place);
}

// At f = FC the root is 1 / QTC, so the result is QTC itself.
float ClosedResponse(float FC, float QTC, float f) {
    constexpr int place = reflex_places::kClosedResponse;
    const float u2 = Pow(Div(f, FC, place), 2.0f, place);
    const float root = Sqrt(Add(Pow(Sub(u2, 1.0f, place), 2.0f, place), Div(u2, Pow(QTC, 2.0f, place), place),
                                 place),
                            place);
    return std::fabs(Div(u2, root, place));
}

// Starts at X0 / 5 for f = 0, passes X0 QTC / 5 at FC and falls towards 0 above it.
float ClosedExcursion(float FC, float QTC, float f, float X0) {
    constexpr int place = reflex_places::kClosedExcursion;
    const float u2 = Pow(Div(f, FC, place), 2.0f, place);
    const float root = Sqrt(Add(Pow(Sub(1.0f, u2, place), 2.0f, place), Div(u2, Pow(QTC, 2.0f, place), place),
                                 place),
                            place);
    return Div(X0, Mul(root, 5.0f, place), place);
}

// This is (2 pi F)^2 MSKG: F 30 and MSKG 0.03 give about 1066 N/m.
float Stiffness(float pi, float F, float MSKG) {
    constexpr int place = reflex_places::kExcursionScale;
    return Mul(Mul(Mul(Pow(pi, 2.0f, place), Pow(F, 2.0f, place), place), MSKG, place), 4.0f, place);
}

}  // namespace tvk
