// The vented (reflex) box of a driver: the three standard alignments fitted
// by closed formulas in the box losses QL, and the port tube that tunes the
// box.
//
// Each alignment calls for a total Q of the driver (QTAL); when the
// driver's total Q with the added resistance (QT) differs, the alignment is
// scaled by KQ = (QTAL / QT)^2, within a window of 0.25 to 4.
#pragma once
#include <string_view>

namespace tvk {

enum class Alignment { QB3, B4, C4 };

// "QB3", "B4" or "C4".
[[nodiscard]] std::string_view AlignmentName(Alignment type);

struct VentedBox {
    float QL = 0;    // box quality factor: the losses of the box
    float QTAL = 0;  // total Q the alignment calls for at QL
    float KQ = 0;    // (QTAL / QT)^2
    float VB = 0;    // box volume, dmc
    float FB = 0;    // tuning frequency, Hz
    float F3 = 0;    // -3 dB frequency of a standard alignment, Hz
    float DT = 0;    // inner diameter of the port tube, mm
    float LT = 0;    // length of the port tube, mm, a whole number
};

// How an alignment attempt ended.
enum class AlignmentFit {
    Obtained,
    QtTooLow,   // KQ above 4: the driver's QT is below half of QTAL
    QtTooHigh,  // KQ below 0.25: QT is above twice QTAL
};

struct AlignmentResult {
    AlignmentFit fit = AlignmentFit::Obtained;
    // Always: QL (C4 raises it to at least 2.4), QTAL and KQ.
    float QL = 0, QTAL = 0, KQ = 0;
    // When obtained: the tuning, the -3 dB point and the volume.
    float FB = 0, F3 = 0, VB = 0;
};

// The alignment of `type` at box losses QL for a driver of resonance FS
// and equivalent volume VAS whose total Q with the added resistance is QT.
[[nodiscard]] AlignmentResult FitAlignment(Alignment type, float QL, float QT, float FS, float VAS, int place);

// The port diameter of a new design: INT(sqrt(DE^2 / 6)) + 1 mm.
[[nodiscard]] float DefaultPortDiameter(float DE, int place);

// The port length from DT, FB and VB: the Helmholtz tuning of the tube
// less its end correction, rounded down, plus 1.  A tube shorter than
// 18 mm cannot be built.
struct PortLength {
    float LT = 0;
    bool realizable = false;
};
[[nodiscard]] PortLength ComputePortLength(float DT, float FB, float VB, int place);

}  // namespace tvk
