// The vented (reflex) box beyond its design panel: the -3 dB point of the
// drawn response, and its responses as functions of frequency for the
// analyses of domain/box_response.h.
//
// The box is the acoustic model's vented chamber (domain/design_systems.h).
// With TB = 1 / (2 pi FB), TS = 1 / (2 pi FS) and ALFA = VAS / VB the box is
// the fourth-order high-pass H(s) = a4 s^4 / D(s),
//   D(s) = a4 s^4 + a3 s^3 + a2 s^2 + a1 s + 1,
//   a4 = TB^2 TS^2, a3 = TB^2 TS / QT + TS^2 TB / QL,
//   a2 = (ALFA + 1) TB^2 + TB TS / (QT QL) + TS^2, a1 = TB / QL + TS / QT;
// the cone moves X = X0 |N| / |D| with N(s) = TB^2 s^2 + (TB / QL) s + 1,
// and the air in the port at v = w SD X / (|N| pi DT^2 / 4).  The
// impedance, without RA, is RE + j w LE + RES (s TS / QMS) N(s) / D_M(s),
// RES = RE QMS / QES, D_M the D(s) with QMS in place of QT; the same LE in
// the drive, with RA, shapes every other curve (domain/box_response.h).
#pragma once
#include <optional>

#include "domain/box_response.h"
#include "domain/driver.h"
#include "domain/vented_box.h"

namespace tvk {

// The design's values, as the reflex procedures computed them.
struct VentedBoxValues {
    double FS = 0;    // driver resonance, Hz
    double QT = 0;    // driver's total Q with RA in series
    double QMS = 0, QES = 0;
    double QL = 0;    // box losses
    double VB = 0;    // dmc
    double VAS = 0;   // dmc
    double FB = 0;    // tuning, Hz
    double DT = 0;    // port diameter, mm
    double LT = 0;    // port length, mm
    double SD = 0;    // piston area, m^2
    double RE = 0, RA = 0;  // ohm
    double BL = 0;    // Wb/m
    double MSKG = 0;  // kg
    double PMAX = 0;  // W into 8 ohm
    double FLM = 0;   // Hz
    double SPLA = 0;  // dB SPL at 2.83 V and 1 m with RA
    RatedValues rated;
};

// What the box was designed with beside the driver and the box itself:
// the driver's total Q with RA in series, RA, the level SPLA with it, and
// the project's PMAX and FLM.
struct VentedBoxProject {
    float QT = 0, RA = 0, SPLA = 0;
    float PMAX = 0, FLM = 0;
};

// The values of a box the reflex procedures designed for driver `d`: the
// box's QL, VB, FB, DT and LT; the driver's FS, QMS, QES, VAS, SD, RE, BL
// and MSKG; the project's values.
[[nodiscard]] VentedBoxValues VentedBoxValuesOf(const Driver& d, const VentedBox& box, const VentedBoxProject& p,
                                                const RatedValues& rated);

// Whether the values can give finite curves: every one of them finite and
// above 0 except RA and FLM (not negative), LT and SPLA (finite), rated
// values above 0 where given.  The response does not depend on LT.
[[nodiscard]] bool Plausible(const VentedBoxValues& v);

// Whether the port can be built at all: a tuning the tube's end correction
// alone overshoots gives a negative length, and no port.
[[nodiscard]] bool PortBuildable(const VentedBoxValues& v);

// The box as functions of frequency (values checked by Plausible), with
// the coil's inductance in the drive when LE is given; no port speed for
// a port that cannot be built.
[[nodiscard]] BoxResponse VentedBoxResponse(const VentedBoxValues& v);

struct VentedBoxAnalyses {
    std::optional<PassBandEdge> edge;
    std::optional<double> F3_CURVE;  // edge's F3_CURVE, Hz
    std::optional<double> GD_AT_F3;  // the group delay at F3_CURVE, ms
    std::optional<GroupDelayPeak> group_delay;
    std::optional<PortSpeedPeak> port_speed;
    ImpedanceFeatures impedance;
    std::optional<MaxSplLimits> max_spl;  // with XLIN
};

// Every analysis of the box; none when the values are not plausible or
// give a number that is not finite.
[[nodiscard]] std::optional<VentedBoxAnalyses> AnalyseVentedBox(const VentedBoxValues& v);

}  // namespace tvk
