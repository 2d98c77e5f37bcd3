// The closed box of one driver: the project inputs, the box sized with and
// without acoustic absorbent, its Q factors, the largest cone excursion and
// the level with the added series resistance.
//
// The absorbent makes the box act like an empty box 1/0.6 times as large
// and adds 0.25 to the reciprocal of the loaded mechanical Q.
//
// Each step takes the box as it stands and returns it with the step's
// results.  Single precision, in the order the relations are written; a
// division by zero, an overflow or a root or logarithm out of its domain
// stops with Failure 11, 6 or 5 (impossible driver data or a negative box).
#pragma once
#include <array>

#include "domain/driver.h"

namespace tvk {

// How the box is sized: by the resonance the user wants ("f") or by the
// volume ("v"); None until the user has chosen.
enum class Sizing { None, ByFrequency, ByVolume };

struct ClosedBox {
    // Project inputs.
    float PMAX = 0;                       // installed amplifier power, W into 8 ohm ("PI")
    float FLM = 0;                        // lowest frequency of the music programme, Hz
    Sizing SizingChoice = Sizing::None;
    float FC = 0;                         // box resonance, Hz: input by frequency, result by volume
    float VB = 0;                         // box volume, dmc: result by frequency, input by volume
    float RA = 0;                         // resistance added in series, ohm

    // Intermediate values.
    float RTOT = 0;            // RE + RA
    float QE = 0;              // electrical Q with RA in series
    float QT = 0;              // total Q with RA in series
    float ALFA = 0;            // compliance ratio of the empty box
    float ALFAF = 0;           // compliance ratio with absorbent
    float VMAX = 0;            // r.m.s. voltage at PMAX into 8 ohm
    float FPK = 0;             // peak force on the cone at VMAX, N
    float X0 = 0;              // displacement of FPK against the box stiffness, mm (last pair computed)

    // The pair without (index 0) and with (index 1) absorbent, as the
    // sizing computed it: resonance and total Q.  They drive the excursion
    // and the response curves.
    std::array<float, 2> F{};
    std::array<float, 2> Q{};

    // Results.
    float VBF = 0, FCF = 0;                     // volume and resonance with absorbent
    float QTC = 0, QMC = 0, QEC = 0;            // Q factors in the empty box
    float QTCF = 0, QMCF = 0, QECF = 0;         // Q factors with absorbent
    float FXM = 0, XMAX = 0;                    // largest excursion and its frequency, empty box
    float FXMF = 0, XMF = 0;                    // the same with absorbent
    float SPLA = 0;                             // level at 2.83 V / 1 m with RA, dB SPL
};

// The empty sealed box of volume VB for a driver of total Q QT: the
// compliance ratio VAS / VB, the resonance sqrt(ALFA + 1) FS and the total
// Q in the box QT FC / FS.  The reflex designer's comparison box is this
// box.
struct SealedBox {
    float ALFA = 0;
    float FC = 0;
    float QTC = 0;
};
[[nodiscard]] SealedBox SealedBoxOfVolume(float VAS, float FS, float QT, float VB, int place);

// The largest one-way excursion of a second-order high-pass (resonance fr,
// total Q q, displacement scale X0) from FLM upwards: at its peak when the
// peak lies at FLM or above, otherwise at FLM.
struct LargestExcursion {
    float F = 0;  // its frequency, Hz
    float X = 0;  // the excursion, mm
};
[[nodiscard]] LargestExcursion LargestHighPassExcursion(float fr, float q, float FLM, float X0, int place);

// RTOT, QE and SPLA as soon as RA is known.
[[nodiscard]] ClosedBox ApplyAddedResistance(ClosedBox b, const Driver& d, int place);
// By frequency: VB from the wanted FC; with absorbent the same resonance in
// a box 0.6 times as large.  FC equal to FS would need an infinite box:
// ALFA 0 is taken as 1E-11.
[[nodiscard]] ClosedBox SizeByFrequency(ClosedBox b, const Driver& d, int place);
// By volume: FC from the wanted VB; with absorbent the same box resonates
// lower.
[[nodiscard]] ClosedBox SizeByVolume(ClosedBox b, const Driver& d, int place);
// The largest excursion at PMAX from FLM upwards, for both boxes.
[[nodiscard]] ClosedBox ComputeExcursion(ClosedBox b, const Driver& d, float pi, int place);
// QEC, QMC, QTC and the same with absorbent, for the panel and report.
[[nodiscard]] ClosedBox ComputeBoxQ(ClosedBox b, const Driver& d, int place);

}  // namespace tvk
