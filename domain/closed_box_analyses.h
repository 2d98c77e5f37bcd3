// The closed box beyond its design panel: the -3 dB point of the drawn
// response, and its responses as functions of frequency for the analyses
// of domain/box_response.h, for the empty box and the box with absorbent.
//
// The box is the acoustic model's sealed chamber (domain/design_systems.h),
// which is the second-order high-pass of resonance FC and total Q QTC:
// H(s) = s^2 T^2 / D(s), D(s) = T^2 s^2 + (T / QTC) s + 1, T = 1 / (2 pi FC).
// Its impedance, without RA, is the coil's RE + j w LE in series with the
// motional impedance BL^2 / (RMS + j w MSKG + 1 / (j w CMT)) of a moving
// system that resonates at FC with mechanical Q QMC; the same LE in the
// drive, with RA, shapes every other curve (domain/box_response.h).
#pragma once
#include <optional>

#include "domain/box_response.h"
#include "domain/closed_box.h"
#include "domain/driver.h"

namespace tvk {

// The design's values, as the closed-box procedures computed them.
struct ClosedBoxValues {
    // The two curves: without absorbent (FC, QTC) and with it (FCF, QTCF),
    // the resonance and total Q each response is drawn with.
    double FC = 0, QTC = 0;
    double FCF = 0, QTCF = 0;
    // Mechanical Q in each box.
    double QMC = 0, QMCF = 0;
    // Driver and amplifier.
    double RE = 0;    // ohm
    double RA = 0;    // resistance added in series, ohm
    double BL = 0;    // Wb/m
    double MSKG = 0;  // moving mass, kg
    double PMAX = 0;  // W into 8 ohm
    double FLM = 0;   // Hz
    double SPLA = 0;  // dB SPL at 2.83 V and 1 m with RA
    RatedValues rated;
};

// The values of a box the closed-box procedures designed for driver `d`:
// the pair each curve is drawn with (F, Q), QMC and QMCF, RA, PMAX, FLM and
// SPLA of the box; RE, BL and MSKG of the driver.
[[nodiscard]] ClosedBoxValues ClosedBoxValuesOf(const ClosedBox& b, const Driver& d, const RatedValues& rated);

enum class Absorbent { Without, With };

// Whether the values can give finite curves: every resonance, Q, RE, BL,
// MSKG and PMAX finite and above 0, RA and FLM finite and not negative,
// rated values above 0 where given.
[[nodiscard]] bool Plausible(const ClosedBoxValues& v);

// The frequency at which the second-order high-pass of resonance fc and
// quality q is 3 dB below its pass band: fc sqrt(w), w the positive root of
// (1 - g) w^2 + g (2 - 1 / q^2) w - g = 0, g = 10^(-3/10).  The root is
// unique for every q, so a peaked response has one -3 dB point too.
[[nodiscard]] double HighPassMinus3dB(double fc, double q);

// The box as functions of frequency (values checked by Plausible), with
// the coil's inductance in the drive when LE is given.
[[nodiscard]] BoxResponse ClosedBoxResponse(const ClosedBoxValues& v, Absorbent which);

// Where the box's response comes up to -3 dB: the high-pass's own point
// without LE, the search along the response with it.
[[nodiscard]] std::optional<PassBandEdge> ClosedBoxEdge(const ClosedBoxValues& v, Absorbent which);

struct ClosedBoxBox {
    std::optional<PassBandEdge> edge;  // F3_CURVE
    std::optional<GroupDelayPeak> group_delay;
    ImpedanceFeatures impedance;
    std::optional<MaxSplLimits> max_spl;  // with XLIN
};

// The searches of one box: without LE the closed forms of the second-order
// high-pass (the group delay's peak at w^2 = wc^2 (sqrt(4 - 1 / QTC^2) - 1),
// the excursion's at w^2 = wc^2 (1 - 1 / (2 QTC^2)), the impedance's at
// FC, its least value at the band's top), each value read off the model
// where the form puts it; with LE the coarse-bracket search of the model.
[[nodiscard]] ClosedBoxBox ClosedBoxSearches(const ClosedBoxValues& v, Absorbent which);

struct ClosedBoxAnalyses {
    ClosedBoxBox without;  // the empty box: F3_CURVE, GD_PEAK, Z_PEAKS ...
    ClosedBoxBox with;     // with absorbent: F3F_CURVE ...
};

// Every analysis of both boxes; none when the values are not plausible
// or give a number that is not finite.
[[nodiscard]] std::optional<ClosedBoxAnalyses> AnalyseClosedBox(const ClosedBoxValues& v);

}  // namespace tvk
