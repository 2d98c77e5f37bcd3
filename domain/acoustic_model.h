// One lumped-element model for every box: a driver (or an array of them)
// between a rear and a front load, each load the room (nothing in the
// way), or a chamber of air with its leakage, an optional vent and an
// optional passive radiator.  A closed box is a sealed rear chamber, a
// vented box a vented one, a 4th-order band-pass a sealed rear chamber and
// a vented front one, a 6th-order band-pass two vented chambers, a
// passive-radiator box a rear chamber with a radiator.
//
// The model is written in Thiele and Small's normalised form: every
// acoustic element is referred to the driver's compliance CAS, so that
// the cone's velocity under a constant force is
//   u ~ 1 / M(s),  M(s) = s + wS / QT + wS^2 / s + wS^2 CAS Z(s),
// with Z(s) the acoustic impedance of both loads in series.  A chamber of
// compliance ratio c = VB / VAS has the normalised admittance
//   y(s) = c s (+ absorbent) + c wL / QL + 1 / (s m_v) + 1 / (s m_p + r_p + k_p / s),
// the terms the walls' compliance, the leakage (Small's QL at the
// chamber's own tuning wL, RAL = QL / (wL CAB)), the vent's air and the
// passive radiator.  The radiated volume velocity is the cone's front (when
// it faces the room) plus every vent, radiator and leak, with their signs: a
// rear chamber's outlets move against the cone, a front chamber's with it.
//
// The response H is normalised to the same driver's pass band in an
// infinite baffle, so a closed box tends to 1 (0 dB) far above its
// resonance and a band-pass's peak reads as its gain.  The coil's
// inductance enters the drive exactly: the cone's velocity is that without
// LE times K(s) = (RTOT + Zmot) / (RTOT + Zmot + s LE).  A cascade of
// analog sections before the driver multiplies every curve that follows
// the cone; the room's gain adds to the level alone.
#pragma once
#include <array>
#include <complex>
#include <optional>
#include <vector>

#include "domain/analog_sections.h"
#include "domain/box_response.h"

namespace tvk {

// The moving system as the model takes it.  A driver of known elements
// gives every value (ModelDriverOf); a design gives its own QT, RES and
// SPLA so that the model reproduces the design's numbers.
struct ModelDriver {
    double FS = 0;    // free-air resonance, Hz
    double QT = 0;    // total Q with RA in series: the mechanical and the electrical damping
    double QMS = 0;   // mechanical Q
    double VAS = 0;   // dmc
    double SD = 0;    // m^2
    double RE = 0;    // ohm
    double RA = 0;    // ohm, added in series
    double LE = 0;    // H
    double RES = 0;   // ohm, the motional resistance at FS: BL^2 / RMS = RE QMS / QES
    double BL = 0;    // Wb/m
    double MMS = 0;   // kg
};

// A passive radiator (N identical ones), SI units.
struct RadiatorElements {
    int count = 1;
    double SP = 0;     // m^2
    double MMP = 0;    // moving mass with the added mass, kg
    double CMP = 0;    // suspension compliance, m/N
    double QMP = 0;    // mechanical Q; 0 lossless
};

enum class Fill { Empty, Absorbent };

// One chamber.  The vent is given by its acoustic mass or by the tuning
// it gives the chamber alone (the design's FB).
struct ModelChamber {
    double VB = 0;                       // dmc
    double QL = 0;                       // leakage Q at the chamber's tuning; 0 lossless
    Fill fill = Fill::Empty;             // absorbent: a sealed chamber only
    std::optional<double> vent_mass;     // kg/m^4, all the ports together
    std::optional<double> vent_tuning;   // Hz, in place of vent_mass
    double vent_area = 0;                // m^2, all the ports together: for the air speed
    std::optional<RadiatorElements> radiator;
};

struct AcousticSystem {
    ModelDriver driver;
    std::optional<ModelChamber> rear;    // none: an infinite baffle
    std::optional<ModelChamber> front;   // none: the cone's front faces the room
    double PMAX = 0;   // W into 8 ohm
    double FLM = 0;    // Hz
    double SPLA = 0;   // dB SPL at 2.83 V and 1 m with RA, in an infinite baffle
    double ZN = 8;     // ohm, the load PE is rated into
    RatedValues rated;
    std::optional<double> XLIN_PR;       // the radiator's linear excursion, mm
    std::vector<AnalogSection> cascade;  // the signal before the driver
    double room_gain_db = 0;             // on the level alone
};

// The driver of known elements with RA in series.
struct DriverElements;
[[nodiscard]] ModelDriver ModelDriverOf(const DriverElements& d, double ra);

// The compliance ratio the absorbent gives a filled chamber (it acts as
// an empty one 1 / 0.6 as large) and what it adds to the reciprocal of
// the mechanical Q at the box's resonance.
constexpr double kAbsorbentVolume = 0.6;
constexpr double kAbsorbentLoss = 0.25;

// Side 0 the rear chamber, 1 the front one.
constexpr int kRear = 0, kFront = 1;

// Everything at one frequency.
struct ModelPoint {
    std::complex<double> transfer;   // H with the cascade, without the room gain
    double group_delay_s = 0;        // -d arg H / d w
    double excursion_mm = 0;         // the cone's peak, at PMAX
    std::complex<double> impedance;  // ohm, without RA
    std::array<double, 2> port_speed{};            // m/s in each port of a side, peak at PMAX; 0 without
    std::array<double, 2> radiator_excursion_mm{}; // each radiator of a side, peak at PMAX; 0 without
};

// The system reduced to its normalised elements, built once and evaluated
// per frequency with no allocation.
class AcousticModel {
public:
    explicit AcousticModel(const AcousticSystem& s);
    [[nodiscard]] ModelPoint At(double f) const;
    // What a point holds; a search reads one curve, and the rest is left 0.
    enum Need : unsigned {
        kImpedance = 0,      // always there: the cheapest part
        kLevel = 1,          // the transfer
        kExcursion = 2,
        kPorts = 4,          // the ports' air speed and the radiators' excursion, with the cone's
        kEverything = kLevel | kExcursion | kPorts,
    };
    // The point without the group delay (left 0), at about a third of the
    // cost, and only what `need` asks for.
    [[nodiscard]] ModelPoint AtWithoutPhase(double f, unsigned need = kEverything) const;
    // The level, dB relative to the pass band, the room's gain included.
    [[nodiscard]] double LevelDb(double f) const;
    [[nodiscard]] const AcousticSystem& system() const { return sys_; }
    [[nodiscard]] bool HasPort(int side) const { return chamber_[side].present && chamber_[side].vent_m > 0; }
    [[nodiscard]] bool HasRadiator(int side) const { return chamber_[side].present && chamber_[side].pr_m > 0; }
    // The chamber's own tuning wL, rad/s: the vent's, or the radiator's
    // loop resonance with the chamber's air; 0 for a sealed chamber.
    [[nodiscard]] double TuningRad(int side) const { return chamber_[side].tuning; }

    struct Chamber {
        bool present = false;
        double c = 0;         // VB / VAS
        double g = 0;         // leakage conductance, normalised
        double r = 0;         // absorbent resistance in series with c, normalised
        double vent_m = 0;    // 0 without a vent
        double vent_area = 0; // m^2, all the ports
        double pr_m = 0, pr_r = 0, pr_k = 0;  // 0 without a radiator
        double pr_area = 0;   // m^2, all the radiators
        double tuning = 0;
    };

private:
    template <bool WithPhase>
    [[nodiscard]] ModelPoint Evaluate(double f, unsigned need) const;

    AcousticSystem sys_;
    std::array<Chamber, 2> chamber_;
    double ws_ = 0;        // 2 pi FS
    double drive_ = 0;     // the peak force over the moving mass at PMAX, m/s^2
};

}  // namespace tvk
