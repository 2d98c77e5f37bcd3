// The curves of the reflex graphs as functions of frequency: the response
// and the cone excursion of the vented box, and the cone excursion of a
// closed box of the same volume (its response is the second-order
// high-pass).  Each gives the value h(f) that the plot draws at
// reference_row - 64 log10(h); the excursions are in units of 5 mm.
#pragma once
#include "domain/driver.h"

namespace tvk {

// The vented box as a fourth-order high-pass: the coefficients of its
// denominator a4 s^4 + a3 s^3 + a2 s^2 + a1 s + 1, with the box losses QL
// and the driver's total Q with RA in series.
struct VentedBoxFilter {
    float ALFA = 0;  // VAS / VB
    float TB = 0;    // 1 / (2 pi FB), s
    float TS = 0;    // 1 / (2 pi FS), s
    float a4 = 0, a3 = 0, a2 = 0, a1 = 0;
    float QL = 0;
    float pi = 0;
};

// The coefficients, in the order ALFA, TB, TS, a4, a3, a2, a1.
[[nodiscard]] VentedBoxFilter MakeVentedBoxFilter(const Driver& d, float VB, float FB, float QL, float QT, float pi,
                                                  int place);

// |a4 s^4 / D(s)| at s = j 2 pi f.
[[nodiscard]] float ReflexResponse(const VentedBoxFilter& b, float f, int place);
// X0 |N(s)| / |D(s)| / 5, N(s) = TB^2 s^2 + (TB / QL) s + 1.
[[nodiscard]] float ReflexExcursion(const VentedBoxFilter& b, float f, float X0, int place);

// X0 / |1 - u^2 + j u / QTC| / 5, u = f / FC: the closed box's excursion.
[[nodiscard]] float ClosedExcursion(float FC, float QTC, float f, float X0, int place);

}  // namespace tvk
