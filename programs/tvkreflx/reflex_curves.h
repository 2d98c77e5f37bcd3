// The values of the four curves of the reflex graphs: the response and the
// cone excursion of the vented box, and of a closed box of the same volume
// with the same driver.  Each is the value h(f) that the plot draws at
// reference_row - 64 log10(h); the excursions are in units of 5 mm.
#pragma once
#include "programs/tvkreflx/reflex_design.h"

namespace tvk {

// The vented box as a fourth-order high-pass: the coefficients of its
// denominator a4 s^4 + a3 s^3 + a2 s^2 + a1 s + 1, with the box losses QL
// and the driver's total Q with RA in series.
struct VentedBox {
    float ALFA = 0;  // VAS / VB
    float TB = 0;    // 1 / (2 pi FB), s
    float TS = 0;    // 1 / (2 pi FS), s
    float a4 = 0, a3 = 0, a2 = 0, a1 = 0;
    float QL = 0;
    float pi = 0;
};

VentedBox MakeVentedBox(const ReflexDesign& w);

// |a4 s^4 / D(s)| at s = j 2 pi f.
float ReflexResponse(const VentedBox& b, float f);
// X0 |N(s)| / |D(s)| / 5, N(s) = TB^2 s^2 + (TB / QL) s + 1.
float ReflexExcursion(const VentedBox& b, float f, float X0);

// The sealed box of volume VB: FC and QTC into the working set.
void ComputeClosedBox(ReflexDesign& w, const VentedBox& b);

// The second-order high-pass with corner FC and quality QTC, and its
// excursion X0 / |1 - u^2 + j u / QTC| / 5, u = f / FC.
float ClosedResponse(float FC, float QTC, float f);
float ClosedExcursion(float FC, float QTC, float f, float X0);

// The stiffness against which the excursion scale is taken:
// ((pi^2 F^2) MSKG) 4, F the resonance of the driver or of the closed box.
float Stiffness(float pi, float F, float MSKG);

}  // namespace tvk
