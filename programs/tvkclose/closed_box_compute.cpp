/*
 * Computes the closed box through checked arithmetic, handing `place` along so that a failure can
 * name its spot. The functions build on each other through ClosedBox: ApplyAddedResistance fills
 * RTOT and QE, one of the two sizing functions then completes the volumes, the resonances and the
 * pair Q, and ComputeExcursion and ComputeBoxQ read the outcome. Those last two do not depend on
 * each other.
 */
#include <cmath>

#include "programs/tvkclose/closed_box.h"
#include "core/checked_math.h"
#include "core/physical_constants.h"

namespace tvk {

namespace {

constexpr float kAbsorbentVolume = 0.6f;     // compliance ratio of a filled box
constexpr float kAbsorbentLoss = 0.25f;      // added to 1 / QMC by the absorbent
constexpr float kNoAlfa = 1E-11f;            // stands for ALFA 0 (FC equal to FS)

// 1 / (1/a + 1/b): two quality factors in parallel.
float Parallel(float a, float b, int place) {
    return Div(1.0f, Add(Div(1.0f, a, place), Div(1.0f, b, place), place), place);
}
// QT = 1 / (1/QMS + 1/QE)
float TotalQ(const ClosedBox& b, const Driver& d, int place) { return Parallel(d.QMS, b.QE, place); }

}  // namespace

void ApplyAddedResistance(ClosedBox& b, const Driver& d, int place) {
    // With RE 6 and RA 2, RTOT is 8: the pressure falls to 0.75 of P283, about 2.5 dB less, and a
    // QES of 0.3 becomes a QE of 0.4.
    b.RTOT = Add(d.RE, b.RA, place);
    const float pressure = Div(Mul(d.P283, d.RE, place), b.RTOT, place);
    b.SPLA = Mul(20.0f, Log10(Mul(pressure, kRefPressureInv, place), place), place);
    b.QE = Div(Mul(d.QES, b.RTOT, place), d.RE, place);
}

// For FS 30, FC 60 and VAS 90, ALFA is 4 - 1 = 3, VB 30 and VBF 18.
void SizeByFrequency(ClosedBox& b, const Driver& d, int place) {
    b.FCF = b.FC;
    b.QT = TotalQ(b, d, place);
    b.Q[0] = Div(Mul(b.QT, b.FC, place), d.FS, place);
    b.ALFA = Sub(Square(Div(b.FC, d.FS, place), place), 1.0f, place);
    if (b.ALFA == 0.0f) b.ALFA = kNoAlfa;
    b.VB = Div(d.VAS, b.ALFA, place);
    b.VBF = Mul(b.VB, kAbsorbentVolume, place);
    b.Q[1] = Div(1.0f, Add(Div(1.0f, b.Q[0], place), kAbsorbentLoss, place), place);
}

// The filled box keeps the volume and divides the compliance ratio instead: FS 30, VAS 90 and VB
// 30 give ALFA 3 and FC 60, but ALFAF 1.8 and FCF about 50.2.
void SizeByVolume(ClosedBox& b, const Driver& d, int place) {
    b.VBF = b.VB;
    b.QT = TotalQ(b, d, place);
    b.ALFA = Div(d.VAS, b.VB, place);
    b.ALFAF = Mul(Div(d.VAS, b.VB, place), kAbsorbentVolume, place);
    b.FC = Mul(Sqrt(Add(b.ALFA, 1.0f, place), place), d.FS, place);
    b.FCF = Mul(Sqrt(Add(b.ALFAF, 1.0f, place), place), d.FS, place);
    b.Q[0] = Div(Mul(b.QT, b.FC, place), d.FS, place);
    b.Q[1] = Div(1.0f, Add(Div(d.FS, Mul(b.FCF, b.QT, place), place), kAbsorbentLoss, place), place);
}

void ComputeExcursion(ClosedBox& b, const Driver& d, float pi, int place) {
    b.VMAX = Sqrt(Mul(kRatingLoadOhms, b.PMAX, place), place);
    b.FPK = Div(Mul(Mul(std::sqrt(2.0f), d.BL, place), b.VMAX, place), b.RTOT, place);
    b.F[0] = b.FC;
    b.F[1] = b.FCF;
    // Below this Q the high-pass has no peak.
    const float no_peak_q = 1.0f / std::sqrt(2.0f);
    float frequency[2], excursion[2];
    for (int i = 0; i < 2; ++i) {
        const float f = b.F[i], q = b.Q[i];
        const float k = Mul(Mul(Mul(Square(pi, place), Square(f, place), place), d.MSKG, place), 4.0f, place);
        b.X0 = Mul(Div(b.FPK, k, place), 1000.0f, place);
        bool at_flm = true;
        // This test also keeps the root below from a negative argument. With q 1 and f 60 the peak
        // lies at 42.4 Hz: an FLM of 30 takes it, an FLM of 50 falls through to the branch at FLM.
        if (q > no_peak_q) {
            const float q2 = Square(q, place);
            const float peak = Mul(f, Sqrt(Sub(1.0f, Div(0.5f, q2, place), place), place), place);
            if (peak >= b.FLM) {
                frequency[i] = peak;
                excursion[i] = Mul(b.X0, Sqrt(Div(Square(q2, place), Sub(q2, 0.25f, place), place), place), place);
                at_flm = false;
            }
        }
        if (at_flm) {
            // For f 60, FLM 30 and q 0.5, v is 0.5 and the root is 1.25, so the excursion is 0.8
            // of X0.
            const float v = Div(b.FLM, f, place);
            const float v2 = Square(v, place);
            frequency[i] = b.FLM;
            excursion[i] = Div(b.X0,
                               Sqrt(Add(Square(Sub(1.0f, v2, place), place), Div(v2, Square(q, place), place), place),
                                    place),
                               place);
        }
    }
    b.FXM = frequency[0];
    b.XMAX = excursion[0];
    b.FXMF = frequency[1];
    b.XMF = excursion[1];
}

void ComputeBoxQ(ClosedBox& b, const Driver& d, int place) {
    b.QECF = Div(Mul(b.QE, b.FCF, place), d.FS, place);
    b.QMCF = Div(1.0f, Add(Div(d.FS, Mul(b.FCF, d.QMS, place), place), kAbsorbentLoss, place), place);
    // Apart from rounding this equals Q[1], because both add the absorbent's loss once to the
    // reciprocal.
    b.QTCF = Parallel(b.QECF, b.QMCF, place);
    b.QEC = Div(Mul(b.QE, b.FC, place), d.FS, place);
    b.QMC = Div(Mul(d.QMS, b.FC, place), d.FS, place);
    b.QTC = Parallel(b.QEC, b.QMC, place);
}

}  // namespace tvk
