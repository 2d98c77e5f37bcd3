// What a design gives beyond the designers' panels, for every front end:
// the -3 dB point of the drawn response, the group delay, the port's air
// speed, the impedance, the excursion-limited power and the outside of the
// box; and each box of the design as functions of frequency, for curves
// and graphs.
//
// The panels' values stay the designers' single-precision ones; these
// analyses start from them and work in double precision.  A value the
// design cannot give (rated data not known, a box without a port, values
// no real driver has) is absent, never 0.
#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "design/quiet_port.h"
#include "design/reflex_procedure.h"
#include "domain/box_dimensions.h"
#include "domain/box_response.h"
#include "domain/closed_box.h"
#include "domain/closed_box_analyses.h"
#include "domain/driver.h"
#include "domain/vented_box_analyses.h"

namespace tvk {

// What the analyses take beyond the design: the driver's rated data, the
// shape of the box and the room the driver takes inside it.
struct AnalysisInputs {
    RatedValues rated;
    BoxShape shape;
    double driver_volume = 0;  // dmc
};

struct DesignAnalyses {
    std::optional<double> F3_CURVE;   // Hz, where the response comes up to 3 dB below its pass band
    std::vector<double> F3_CROSSINGS; // Hz, every -3 dB crossing up to F3_CURVE when there are more than one
    std::optional<double> F3F_CURVE;  // Hz, the same with absorbent (closed box)
    std::optional<double> GD_AT_F3;   // ms, the group delay at F3_CURVE
    std::optional<GroupDelayPeak> group_delay;  // within 10 dB of the pass band
    std::optional<PortSpeedPeak> port_speed;  // reflex
    std::optional<QuietPort> quiet_port;      // reflex: the tube that keeps port_speed at kPortNoiseSpeed
    std::optional<ImpedanceFeatures> impedance;
    std::optional<double> P_XLIN;          // W, with XLIN
    std::optional<bool> XLIN_EXCEEDED;     // the excursion beyond XLIN at PMAX (P_XLIN below PMAX), with XLIN
    std::optional<BoxDimensions> dimensions;
    bool has_port = false;
    bool port_buildable = true;  // false: the tube would be shorter than nothing, and has no analyses
};

// One box of a design as functions of frequency (Hz).  The level and the
// excursion are the designer's own curves (the response's own with LE,
// which the designer does not know); the other quantities the analyses'.
// A value that cannot be computed is NaN.
struct DesignBoxCurves {
    std::function<float(float)> level_db;      // dB SPL at 2.83 V and 1 m, with RA
    std::function<float(float)> excursion_mm;  // peak, at PMAX
    std::optional<BoxResponse> response;       // none when the values are not plausible
};

// The closed box `b` designed for the prepared driver `d`.  The keys
// without F are the empty box's.
[[nodiscard]] DesignAnalyses AnalyseClosedDesign(const ClosedBox& b, const Driver& d, const AnalysisInputs& in);

// The reflex box `r` designed from `project` for the prepared driver `d`.
// The analyses start at the FLM the project gives, below 20 Hz too (the
// panel's XMAX search alone starts at 20 Hz at the least); a port too short
// to build leaves out the port's analyses and the box's outside is that of
// the box without its tube.
[[nodiscard]] DesignAnalyses AnalyseReflexDesign(const ReflexResult& r, const Driver& d, const ReflexInputs& project,
                                                 const AnalysisInputs& in);

// The closed box's two curves: without absorbent, then with it.
[[nodiscard]] std::vector<DesignBoxCurves> ClosedDesignCurves(const ClosedBox& b, const Driver& d,
                                                              const RatedValues& rated, float pi);

// The reflex box's curves, then those of the closed box of the same
// volume.  A Failure when the designer's curves cannot be set up.
[[nodiscard]] std::vector<DesignBoxCurves> ReflexDesignCurves(const ReflexResult& r, const Driver& d,
                                                              const ReflexInputs& project, const RatedValues& rated,
                                                              float pi);

// The tabulated curves of a box at 48 points an octave from `from` to
// `to`; none when the box has no response or a value is not finite.
[[nodiscard]] std::optional<std::vector<CurveSample>> DesignCurveSamples(const DesignBoxCurves& box, double from,
                                                                         double to);

}  // namespace tvk
