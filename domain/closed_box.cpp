/*
 * Sizes a closed box from driver data and finds its excursion and Q factors, with and without
 * absorbent. A ClosedBox passes by value through the steps. ApplyAddedResistance comes first,
 * because both sizings read its QE and ComputeExcursion its RTOT. One of the two sizings then
 * fills FC, FCF and the Q pair, which ComputeExcursion and ComputeBoxQ need.
 */
#include "domain/closed_box.h"

#include <cmath>

#include "core/checked_math.h"
#include "domain/excursion_scale.h"
#include "domain/high_pass.h"
#include "domain/series_resistance.h"

namespace tvk {

namespace {

constexpr float kAbsorbentVolume = 0.6f;  // compliance ratio of a filled box
constexpr float kAbsorbentLoss = 0.25f;   // added to 1 / QMC by the absorbent
constexpr float kNoAlfa = 1E-11f;         // stands for ALFA 0 (FC equal to FS)

}  // namespace

SealedBox SealedBoxOfVolume(float VAS, float FS, float QT, float VB, int place) {
    SealedBox s;
    s.ALFA = Div(VAS, VB, place);
    s.FC = Mul(Sqrt(Add(s.ALFA, 1.0f, place), place), FS, place);
    s.QTC = Div(Mul(QT, s.FC, place), FS, place);
    return s;
}

LargestExcursion LargestHighPassExcursion(float fr, float q, float FLM, float X0, int place) {
    // Below this Q the high-pass has no peak.
    const float no_peak_q = 1.0f / std::sqrt(2.0f);
    // This test also keeps the root's argument above 0. For q = 1 the peak lies at 0.707 fr and
    // the excursion there is 1.155 X0.
    if (q > no_peak_q) {
        const float q2 = Square(q, place);
        const float peak = Mul(fr, Sqrt(Sub(1.0f, Div(0.5f, q2, place), place), place), place);
        if (peak >= FLM)
            return {peak, Mul(X0, Sqrt(Div(Square(q2, place), Sub(q2, 0.25f, place), place), place), place)};
    }
    // Reached without a peak or with one below FLM; the excursion then falls as frequency rises,
    // so FLM itself is the worst case.
    return {FLM, Div(X0, HighPassDenominator(FLM, fr, q, place), place)};
}

ClosedBox ApplyAddedResistance(ClosedBox b, const Driver& d, int place) {
    const SeriesResistance s = SeriesResistanceOf(d, b.RA, place);
    b.RTOT = s.RTOT;
    b.SPLA = s.SPLA;
    b.QE = s.QE;
    return b;
}

ClosedBox SizeByFrequency(ClosedBox b, const Driver& d, int place) {
    b.FCF = b.FC;
    b.QT = ParallelQ(d.QMS, b.QE, place);
    b.Q[0] = Div(Mul(b.QT, b.FC, place), d.FS, place);
    // FC at twice FS gives ALFA 3 and so VB = VAS / 3. FC below FS gives a negative ALFA and a
    // negative volume.
    b.ALFA = Sub(Square(Div(b.FC, d.FS, place), place), 1.0f, place);
    // Must come before the division by ALFA, which would stop on 0.
    if (b.ALFA == 0.0f) b.ALFA = kNoAlfa;
    b.VB = Div(d.VAS, b.ALFA, place);
    b.VBF = Mul(b.VB, kAbsorbentVolume, place);
    b.Q[1] = Div(1.0f, Add(Div(1.0f, b.Q[0], place), kAbsorbentLoss, place), place);
    return b;
}

ClosedBox SizeByVolume(ClosedBox b, const Driver& d, int place) {
    b.VBF = b.VB;
    b.QT = ParallelQ(d.QMS, b.QE, place);
    const SealedBox empty = SealedBoxOfVolume(d.VAS, d.FS, b.QT, b.VB, place);
    b.ALFA = empty.ALFA;
    b.FC = empty.FC;
    b.Q[0] = empty.QTC;
    // With VAS 60 and VB 20, ALFA is 3 and ALFAF 1.8, so FC is 2 FS and FCF about 1.67 FS.
    b.ALFAF = Mul(Div(d.VAS, b.VB, place), kAbsorbentVolume, place);
    b.FCF = Mul(Sqrt(Add(b.ALFAF, 1.0f, place), place), d.FS, place);
    b.Q[1] = Div(1.0f, Add(Div(d.FS, Mul(b.FCF, b.QT, place), place), kAbsorbentLoss, place), place);
    return b;
}

ClosedBox ComputeExcursion(ClosedBox b, const Driver& d, float pi, int place) {
    const PeakForce force = PeakForceAt(b.PMAX, d.BL, b.RTOT, place);
    b.VMAX = force.VMAX;
    b.FPK = force.FPK;
    b.F[0] = b.FC;
    b.F[1] = b.FCF;
    LargestExcursion largest[2];
    for (int i = 0; i < 2; ++i) {
        // X0 is overwritten on each pass, so each box must use it before the next one starts.
        b.X0 = ExcursionScale(b.FPK, Stiffness(pi, b.F[i], d.MSKG, place), place);
        largest[i] = LargestHighPassExcursion(b.F[i], b.Q[i], b.FLM, b.X0, place);
    }
    b.FXM = largest[0].F;
    b.XMAX = largest[0].X;
    b.FXMF = largest[1].F;
    b.XMF = largest[1].X;
    return b;
}

ClosedBox ComputeBoxQ(ClosedBox b, const Driver& d, int place) {
    b.QECF = Div(Mul(b.QE, b.FCF, place), d.FS, place);
    // The absorbent's loss goes into the mechanical Q alone; QECF has no such term. With QMS 4 and
    // FCF twice FS, 1 / (1/8 + 0.25) gives 2.67 instead of 8.
    b.QMCF = Div(1.0f, Add(Div(d.FS, Mul(b.FCF, d.QMS, place), place), kAbsorbentLoss, place), place);
    b.QTCF = ParallelQ(b.QECF, b.QMCF, place);
    b.QEC = Div(Mul(b.QE, b.FC, place), d.FS, place);
    b.QMC = Div(Mul(d.QMS, b.FC, place), d.FS, place);
    b.QTC = ParallelQ(b.QEC, b.QMC, place);
    return b;
}

}  // namespace tvk
