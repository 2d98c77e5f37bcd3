// The reflex-box procedure: the driver with the added resistance, a
// standard alignment (QB3, B4, C4) or a box set by hand, the port tube,
// the largest cone excursion searched along the graph's samples, and the
// closed box of the same volume.
#pragma once
#include <optional>
#include <string_view>

#include "design/input_rules.h"
#include "design/refusal.h"
#include "domain/closed_box.h"
#include "domain/driver.h"
#include "domain/excursion_search.h"
#include "domain/series_resistance.h"
#include "domain/vented_box.h"
#include "domain/vented_box_curves.h"

namespace tvk {

// The driver with RA in series: RTOT, QE and SPLA, and the total Q QT.
struct ReflexSeries {
    SeriesResistance series;
    float QT = 0;
};
[[nodiscard]] ReflexSeries ReflexSeriesOf(const Driver& d, float RA, int place);

// The port length's text when the tube would be too short to build.
inline constexpr std::string_view kNotRealizablePort = " IRR. ";

// Why an alignment is not obtained, as the alignment menu writes it.
inline constexpr std::string_view kNotObtainable = "RISPOSTA NON OTTENIBILE !!";
[[nodiscard]] std::string_view AlignmentHint(AlignmentFit fit);
// The same in English, with KQ and the QTAL the alignment calls for.
[[nodiscard]] std::string AlignmentReason(const AlignmentResult& fit, Alignment type);

// X0: the excursion scale at full power PMAX through RTOT, against the
// stiffness of a cone of the driver's mass resonating at F.
[[nodiscard]] float ExcursionScaleAt(const Driver& d, float PMAX, float RTOT, float F, float pi, int place);

// The largest excursion along the 81 samples of the vented box's excursion
// curve (row 132 is 5 mm) from FLM, raised to 20 Hz, on; none when FLM lies
// beyond the last sample.  The curve's failures at `curve_place`, the
// search's at `search_place`.
[[nodiscard]] std::optional<ExcursionPeak> SearchLargestExcursion(const VentedBoxFilter& box, float X0, float FLM,
                                                                  int curve_place, int search_place);

// The closed box of volume VB for the same driver with RTOT in series.
[[nodiscard]] SealedBox ClosedBoxOfSameVolume(const Driver& d, float RTOT, float VB, int place);

struct ReflexInputs {
    float PMAX = 0, FLM = 0, RA = 0;
    std::optional<Alignment> alignment;  // a standard alignment, or a box set by hand
    float QL = kStartingQL;
    float VB = 0, FB = 0;     // the box set by hand
    std::optional<float> DT;  // the port diameter; the default of a new design when not given
};

struct ReflexResult {
    SeriesResistance series;                 // RTOT, QE and SPLA with RA in series
    float QT = 0;                            // the driver's total Q with RA in series
    AlignmentResult fit;                     // a standard alignment's fit (QTAL, KQ)
    VentedBox box;                           // QL, VB, FB, F3, DT, LT
    bool realizable = false;                 // false: the tube is shorter than 18 mm (" IRR. ")
    float FLM = 0;                           // as the excursion search takes it (at least 20 Hz)
    std::optional<ExcursionPeak> excursion;  // none when FLM lies beyond the curve's last sample
    SealedBox closed;                        // the closed box of the same volume
};

// The first input the rules refuse (the input fields, then the variant
// form's), or none.
[[nodiscard]] std::optional<Refusal> RefusedReflexInputs(const ReflexInputs& in, const DriverRecord& d);

// The design for the prepared driver: as the designer holds it after the
// graph of four curves, FXM shown from 20 Hz; or why there is none (an
// input refused, an alignment not obtained, a failure).
[[nodiscard]] Designed<ReflexResult> DesignReflexBox(const Driver& d, const ReflexInputs& in, float pi);

// The vented box's response and cone excursion (mm) as functions of
// frequency, and those of the closed box, for a graph of the design.
struct ReflexCurves {
    [[nodiscard]] float ReflexLevel(float f) const;  // response ratio
    [[nodiscard]] float ReflexExcursionMm(float f) const;
    [[nodiscard]] float ClosedLevel(float f) const;
    [[nodiscard]] float ClosedExcursionMm(float f) const;
    VentedBoxFilter filter;
    float X0 = 0, closed_X0 = 0, FC = 0, QTC = 0;
};
// A Failure when the curves cannot be set up.
[[nodiscard]] ReflexCurves CurvesOf(const Driver& d, const ReflexResult& r, float PMAX, float pi);

}  // namespace tvk
