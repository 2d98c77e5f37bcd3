// The boxes beyond the closed and the vented one, each a system of the
// acoustic model (domain/acoustic_model.h): the 4th-order band-pass (a
// sealed rear chamber VR and a vented front one VF tuned to FB, heard
// through its port only), the 6th-order band-pass (both chambers vented,
// to FBR and FBF, both ports heard) and the passive-radiator box; and the
// keys a hobbyist reads off each.
#pragma once
#include <optional>

#include "core/result.h"
#include "domain/acoustic_model.h"
#include "domain/port_geometry.h"

namespace tvk {

// A passive radiator as sold, SI units but for the masses in grams:
// compliance CMP or, in its place, the free-air resonance FP with MMP.
struct PassiveRadiator {
    int count = 1;
    double SP = 0;       // m^2
    double MMP = 0;      // g
    double CMP = 0;      // m/N, 0: from FP
    double FP = 0;       // Hz
    double QMP = 0;      // 0 lossless
    double added = 0;    // g
};

// What every new box shares: the driver and the project.
struct BoxProject {
    ModelDriver driver;
    double PMAX = 0, FLM = 0, SPLA = 0, ZN = 8;
    RatedValues rated;
};

// The 4th-order band-pass; a reason when the ports cannot be cut.
[[nodiscard]] Result<AcousticSystem> BandPass4System(const BoxProject& p, double VR, double VF, double FB,
                                                     const PortGeometry& ports, double QL);
// The 6th-order band-pass.
[[nodiscard]] Result<AcousticSystem> BandPass6System(const BoxProject& p, double VR, double FBR, double VF,
                                                     double FBF, const PortGeometry& rear_ports,
                                                     const PortGeometry& front_ports, double QL);

// The radiator's elements, with its added mass; a reason when it is no
// heavier than the air it replaces: the air of a hole of its area through
// the baffle, 0.85 r deep on the inside and 0.61 r outside.
[[nodiscard]] Result<RadiatorElements> RadiatorElementsOf(const PassiveRadiator& r);
[[nodiscard]] Result<AcousticSystem> RadiatorSystem(const BoxProject& p, double VB, const PassiveRadiator& r, double QL);

// The added mass, g, that tunes a chamber of `vb` dmc with the radiator to
// `fb` Hz: the loop of the radiator's mass with the air's and the
// suspension's compliance in series, w^2 = (1 / CAB + 1 / CAP) / MAP.  A
// reason when the radiator is already heavier than that tuning allows.
[[nodiscard]] Result<double> AddedMassForTuning(const PassiveRadiator& r, double vb, double fb);

// A 4th-order band-pass from targets: the lossless box whose response is
// the low-pass prototype 1 / (p^2 + p / s + 1) moved to a band around FB
// (p = (s^2 + wB^2) / (B s)); s 1/sqrt(2) a maximally flat top, above it
// a top with a ripple.  Symmetry puts the sealed chamber's resonance at
// FB, and then s = QT sqrt(VAS / VF), B = wS sqrt(VAS / VF) and the peak
// gain (1 + VAS / VR) VF / VAS.  A reason naming the target when no box
// gives it.
struct BandPass4Design {
    double VR = 0, VF = 0, FB = 0;  // dmc, dmc, Hz
};
[[nodiscard]] Result<BandPass4Design> BandPass4FromTargets(const ModelDriver& d, double s, double gain_db);

// The keys of a band-pass read off its response: the peak and the band's
// -3 dB edges relative to it.
struct BandPassKeys {
    double GAIN_DB = 0;     // dB relative to the driver's pass band in an infinite baffle
    double PEAK_F = 0;      // Hz
    double F3_LOW = 0, F3_HIGH = 0;  // Hz
};
[[nodiscard]] std::optional<BandPassKeys> BandPassKeysOf(const AcousticModel& m);
// The same on a search already made of the model, its coarse scan shared.
class ModelSearch;
[[nodiscard]] std::optional<BandPassKeys> BandPassKeysOf(const ModelSearch& search);

// The keys of a passive-radiator box: FB where the impedance is lowest
// between its two peaks, NOTCH_F where the response has its notch (the
// radiator's own resonance with its added mass), XPR_MAX the radiator's
// largest excursion at PMAX from FLM up, against XLIN_PR when given.
struct RadiatorKeys {
    double FB = 0, NOTCH_F = 0;    // Hz
    double XPR_MAX = 0, XPR_MAX_F = 0;  // mm, Hz
    std::optional<bool> XPR_EXCEEDED;
};
[[nodiscard]] std::optional<RadiatorKeys> RadiatorKeysOf(const AcousticModel& m);
[[nodiscard]] std::optional<RadiatorKeys> RadiatorKeysOf(const ModelSearch& search);

// The ports' keys: the first pipe resonance and the length the model
// cuts for the tuning, and whether the resonance falls below 4 FB.
struct PortKeys {
    double PORT_RESONANCE = 0;  // Hz
    double LT_MODEL = 0;        // mm
    bool RESONANCE_LOW = false;
};
[[nodiscard]] PortKeys PortKeysOf(const PortGeometry& p, double vb, double fb);

}  // namespace tvk
