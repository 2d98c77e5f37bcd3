/*
 * Turns amplifier power into cone displacement in a chain: voltage and peak force, then a
 * stiffness, then their quotient in millimetres.
 */
#include "domain/excursion_scale.h"

#include <cmath>

#include "core/checked_math.h"
#include "core/physical_constants.h"

namespace tvk {

PeakForce PeakForceAt(float PMAX, float BL, float RTOT, int place) {
    PeakForce p;
    p.VMAX = Sqrt(Mul(kRatingLoadOhms, PMAX, place), place);
    // The root of 2 takes r.m.s. to peak: PMAX 100, BL 10, RTOT 8 give 50 N.
    p.FPK = Div(Mul(Mul(std::sqrt(2.0f), BL, place), p.VMAX, place), RTOT, place);
    return p;
}

float Stiffness(float pi, float F, float MSKG, int place) {
    return Mul(Mul(Mul(Square(pi, place), Square(F, place), place), MSKG, place), 4.0f, place);
}

float ExcursionScale(float FPK, float stiffness, int place) {
    return Mul(Div(FPK, stiffness, place), 1000.0f, place);
}

}  // namespace tvk
