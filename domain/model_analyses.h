// The analyses of every box of the acoustic model, for the boxes beyond
// the closed and the vented one (band-passes and passive radiators): the
// group delay, the air speed in each chamber's ports, the impedance, the
// power the cone's and the radiators' linear excursion allow and the
// largest level, the chambers' tunings, the outside of both chambers, and
// the passive radiator sized from a standard vented alignment.
#pragma once
#include <array>
#include <optional>

#include "core/result.h"
#include "domain/box_dimensions.h"
#include "domain/box_systems.h"
#include "domain/model_search.h"
#include "domain/vented_box.h"

namespace tvk {

// The radiators of one side at their largest excursion from FLM up.
struct RadiatorLimits {
    double XPR_MAX = 0, XPR_MAX_F = 0;  // mm at PMAX, Hz
    std::optional<double> P_XLIN_PR;    // W at which they reach XLIN_PR, with it
    std::optional<bool> XPR_EXCEEDED;   // XPR_MAX beyond XLIN_PR, with it
};

struct ModelAnalyses {
    std::optional<PassBandEdge> edge;
    std::optional<GroupDelayPeak> group_delay;        // GD_PEAK, GD_PEAK_F
    std::array<std::optional<PortSpeedPeak>, 2> port_speed;   // VP_MAX of the rear's and the front's ports
    ImpedanceFeatures impedance;                      // Z_PEAKS, Z_MIN
    std::optional<CurvePoint> cone_excursion;         // XMAX and its frequency, with XLIN or without
    std::optional<MaxSplLimits> cone;                 // XMAX and the cone's P_XLIN, with XLIN
    std::array<std::optional<RadiatorLimits>, 2> radiator;
    // The lower of the cone's and the radiators' excursion-limited power,
    // and whether either moves beyond its XLIN at PMAX; none when neither
    // XLIN is known.
    std::optional<double> P_XLIN;
    std::optional<bool> XLIN_EXCEEDED;
    std::array<std::optional<double>, 2> tuning_hz;   // FBR and FBF: each vented or radiator chamber's own tuning
};

[[nodiscard]] ModelAnalyses AnalyseModel(const AcousticModel& m);
[[nodiscard]] ModelAnalyses AnalyseModel(const ModelSearch& search);

// The largest level at f, dB SPL at 1 m with the room's gain: PMAX, PE,
// the cone's XLIN and each radiator's XLIN_PR each limit the power; none
// when neither XLIN is known.
[[nodiscard]] std::optional<double> LargestLevelDb(const AcousticModel& m, double f);

// The outside of each chamber, rear then front, each with its own ports
// (a slot counted as the round port of its area) and the driver in the
// rear one; a chamber that is not there has none.
struct ChamberPorts {
    std::optional<PortGeometry> rear, front;
};
[[nodiscard]] std::array<std::optional<BoxDimensions>, 2> ChamberDimensions(const AcousticSystem& s,
                                                                           const ChamberPorts& ports,
                                                                           const BoxShape& shape,
                                                                           double driver_volume, double DE);

// A passive-radiator box from a standard alignment: the alignment's VB
// and FB for the driver's QT at QL, with the radiators' moving mass taken
// as the acoustic mass of the port that would tune VB to FB (MAP = 1 /
// (wB^2 CAB), the suspension left aside as Small does for a first
// design); the mass to add to each radiator, g.  A reason when the
// alignment cannot be had or the radiator is already heavier.
struct RadiatorAlignment {
    double VB = 0, FB = 0;   // dmc, Hz
    double added_g = 0;      // per radiator
};
[[nodiscard]] Result<RadiatorAlignment> RadiatorFromAlignment(const ModelDriver& d, Alignment type, double QL,
                                                              const PassiveRadiator& r);

}  // namespace tvk
