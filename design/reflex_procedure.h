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
#include "domain/frequency_grid.h"
#include "domain/function_ref.h"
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

// Why an alignment is not obtained, in English, with KQ and the QTAL the
// alignment calls for.
[[nodiscard]] std::string AlignmentReason(const AlignmentResult& fit, Alignment type);

// A standard alignment fitted to `box` for the driver whose total Q with
// RA in series is QT: the fit, and the box with QL (C4 raises it to 2.4),
// QTAL and KQ always, FB, F3 and VB only when the alignment is obtained.
struct AlignedBox {
    AlignmentResult fit;
    VentedBox box;
};
[[nodiscard]] AlignedBox AlignBox(VentedBox box, Alignment type, float QT, const Driver& d, int place);

// X0: the excursion scale at full power PMAX through RTOT, against the
// stiffness of a cone of the driver's mass resonating at F.
[[nodiscard]] float ExcursionScaleAt(const Driver& d, float PMAX, float RTOT, float F, float pi, int place);

// The closed box of volume VB for the same driver with RTOT in series.
[[nodiscard]] SealedBox ClosedBoxOfSameVolume(const Driver& d, float RTOT, float VB, int place);

// FXM as the result panel shows it: never below 20 Hz, although the first
// sample of the excursion curve lies a little below.
[[nodiscard]] float ShownFXM(float FXM);

// A design as its graph takes it: the box (VB, FB, QL), the driver's total
// Q and resistance with RA in series, the power and the music limit.
struct GraphedReflexBox {
    VentedBox box;
    float QT = 0, RTOT = 0;
    float PMAX = 0, FLM = 0;
};

// The curves a graph draws besides the vented box's response: its cone
// excursion, the response of the closed box of the same volume, and with
// both the closed box's excursion too (the graph of four curves).
struct ReflexGraphCurves {
    bool excursion = false;
    bool closed = false;
};

// Where each step of a graph reports a failure (the designer's places).
struct ReflexGraphPlaces {
    int box_coefficients = 0;
    int response = 0;
    int excursion_scale = 0;  // at the driver's resonance and at the closed box's
    int excursion = 0;        // the curve, as traced and as searched
    int search = 0;
    int closed_box = 0;
    int closed_response = 0;
    int closed_excursion = 0;
};

enum class ReflexCurve { Response, Excursion, ClosedResponse, ClosedExcursion };

// What a graph has found: FLM raised to 20 Hz and the largest excursion
// from it on (none when FLM lies beyond the last sample), once the
// excursion curve is drawn; the closed box of the same volume, once set.
struct ReflexGraphFindings {
    float FLM = 0;
    std::optional<ExcursionPeak> excursion;
    std::optional<SealedBox> closed;
};

// Takes one curve to trace: its value at each frequency and the row of its
// reference level, with what the graph has found up to then (so that a
// front end keeps it when a later step fails).
using ReflexCurveTracer =
    FunctionRef<void(ReflexCurve which, CurveValue h, float reference_row, const ReflexGraphFindings& so_far)>;

// The steps of a graph of the design, in the designer's order: the vented
// box's filter and its response (hanging from `response_row`), then the
// excursion scale, FLM raised, the excursion curve (5 mm at its row) and
// the search for its largest value along the same samples, then the closed
// box of the same volume with its response, and its excursion.  Each curve
// is handed to `trace` as it is reached; a Failure at the step's place
// ends the graph where it stands.
ReflexGraphFindings TraceReflexGraph(const Driver& d, const GraphedReflexBox& b, float pi, ReflexGraphCurves curves,
                                     float response_row, const ReflexGraphPlaces& at, ReflexCurveTracer trace);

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
    bool realizable = false;                 // false: the tube is shorter than 18 mm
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
