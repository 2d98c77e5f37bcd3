// The closed box of one driver: the project inputs, the box sized with and
// without acoustic absorbent, its Q factors, the largest cone excursion and
// the level with the added series resistance.
//
// The absorbent makes the box act like an empty box 1/0.6 times as large
// and adds 0.25 to the reciprocal of the loaded mechanical Q.
//
// Single precision, in the order the relations are written; a division by
// zero, an overflow or a root or logarithm out of its domain stops with
// Failure 11, 6 or 5 (impossible driver data or a negative box).
#pragma once
#include <array>
#include <string>

#include "archive/driver.h"

namespace tvk {

struct ClosedBox {
    // Project inputs.
    float PMAX = 0;            // installed amplifier power, W into 8 ohm ("PI")
    float FLM = 0;             // lowest frequency of the music programme, Hz
    std::string SizingChoice;  // "f": sized by resonance, "v": by volume
    float FC = 0;              // box resonance, Hz: input with "f", result with "v"
    float VB = 0;              // box volume, dmc: result with "f", input with "v"
    float RA = 0;              // resistance added in series, ohm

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

// RTOT, QE and SPLA as soon as RA is known.
void ApplyAddedResistance(ClosedBox& b, const Driver& d, int place);
// "f": VB from the wanted FC; with absorbent the same resonance in a box 0.6
// times as large.  FC equal to FS would need an infinite box: ALFA 0 is
// taken as 1E-11.
void SizeByFrequency(ClosedBox& b, const Driver& d, int place);
// "v": FC from the wanted VB; with absorbent the same box resonates lower.
void SizeByVolume(ClosedBox& b, const Driver& d, int place);
// The largest one-way excursion at PMAX from FLM upwards, for both boxes:
// at the peak of the second-order high-pass when it lies at FLM or above,
// otherwise at FLM.
void ComputeExcursion(ClosedBox& b, const Driver& d, float pi, int place);
// QEC, QMC, QTC and the same with absorbent, for the panel and report.
void ComputeBoxQ(ClosedBox& b, const Driver& d, int place);

}  // namespace tvk
