// The reflex box of TVKREFLX for a driver read from the archive: a standard
// alignment or a box set by hand, with the port, the largest cone excursion
// found along the excursion curve as the graph samples it, and the closed
// box of the same volume; the same refusals, the same domain steps in the
// same order, so that every value equals what the designer holds.
#pragma once
#include <optional>
#include <string>

#include "domain/closed_box.h"
#include "domain/driver.h"
#include "domain/excursion_search.h"
#include "domain/series_resistance.h"
#include "domain/vented_box.h"
#include "domain/vented_box_curves.h"
#include "plot/function_ref.h"

namespace tvk::cli {

// The box losses a new design starts from.
constexpr float kStartingQL = 5.0f;

struct ReflexInputs {
    float PMAX = 0, FLM = 0, RA = 0;
    std::optional<Alignment> alignment;  // a standard alignment, or a box set by hand
    float QL = kStartingQL;
    float VB = 0, FB = 0;     // the box set by hand
    std::optional<float> DT;  // the port diameter; the default of a new design when not given
};

struct ReflexResult {
    SeriesResistance series;
    float QT = 0;
    AlignmentResult fit;                     // a standard alignment's fit (QTAL, KQ, and whether obtained)
    VentedBox box;                           // QL, VB, FB, F3, DT, LT
    bool realizable = false;                 // false: the tube is shorter than 18 mm (" IRR. ")
    float FLM = 0;                           // as the excursion search takes it (at least 20 Hz)
    std::optional<ExcursionPeak> excursion;  // none when FLM lies beyond the curve's last sample
    SealedBox closed;                        // the closed box of the same volume
};

// The driver as the reflex designer works with it once read: MSKG, the
// piston area, and the force factor and level from the electrical Q.
Driver ReflexDriver(const DriverRecord& stored, float pi);

// The reason the input fields or the variant form would refuse the inputs,
// or "".
std::string RefusedReflexInputs(const ReflexInputs& in, const Driver& d);

// The design.  A standard alignment that cannot be obtained comes back
// with fit.fit set and nothing else computed.  A Failure when the values
// cannot give it.
ReflexResult DesignReflexBox(const Driver& d, const ReflexInputs& in, float pi);

// The vented box's response and cone excursion (in units of 5 mm, as the
// graphs draw them) as functions of frequency, and those of the closed box.
struct ReflexCurves {
    float ReflexLevel(float f) const;  // response ratio
    float ReflexExcursionMm(float f) const;
    float ClosedLevel(float f) const;
    float ClosedExcursionMm(float f) const;
    VentedBoxFilter filter;
    float X0 = 0, closed_X0 = 0, FC = 0, QTC = 0;
};
ReflexCurves CurvesOf(const Driver& d, const ReflexResult& r, float PMAX, float pi);

}  // namespace tvk::cli
