/*
 * Works out a driver's parameters from bench readings in single precision, handing `place` to each
 * operation so that a failure can be reported there.
 */
#include "domain/bench_derivation.h"

#include "core/checked_math.h"
#include "domain/driver_model.h"

namespace tvk {

namespace {

// 10^6 / 4: the 4 comes from 4 pi^2 F^2 M C = 1, the 10^6 from grams and millimetres, 1000 each.
constexpr float kQuarterMillion = 250000.0f;  // grams and mm/N from Hz and g

}  // namespace

float HalfPowerImpedance(float ZM, float RE, int place) { return Sqrt(Mul(ZM, RE, place), place); }

BenchQFactors QFactorsFromImpedance(float RE, float FS, float ZM, float Z12, float F1, float F2, int place) {
    BenchQFactors q;
    // FS 40, F1 30 and F2 50 give k = 2; with RE 6, ZM 54 and Z12 18, QMS is 6, QES 0.75 and QTS
    // 0.667. Equal F1 and F2 make the divisor 0.
    const float k = Div(FS, Sub(F2, F1, place), place);
    q.QMS = Mul(Sqrt(Div(ZM, RE, place), place), k, place);
    q.QES = Mul(Div(k, Sub(ZM, RE, place), place), Z12, place);
    q.QTS = Mul(Sqrt(Div(RE, ZM, place), place), k, place);
    return q;
}

AddedMassTest ComplianceAndMassFromAddedMass(float RE, float FS, float QES, float MA, float FM, float pi,
                                             int place) {
    AddedMassTest t;
    const float fs2 = Square(FS, place);
    const float fm2 = Square(FM, place);
    const float pi2 = Square(pi, place);
    const float denominator = Mul(Mul(Mul(pi2, fs2, place), fm2, place), MA, place);
    // Positive only when the added mass lowers the resonance (FM below FS). CMS must come first,
    // as MS divides by it and BL uses both.
    t.CMS = Mul(Div(Sub(fs2, fm2, place), denominator, place), kQuarterMillion, place);
    t.MS = Div(kQuarterMillion, Mul(Mul(fs2, pi2, place), t.CMS, place), place);
    t.MSKG = MassInKilograms(t.MS, place);
    t.BL = ForceFactorFromQes(RE, QES, t.CMS, t.MS, place);
    return t;
}

}  // namespace tvk
