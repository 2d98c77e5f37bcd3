/*
 * Translates finished box designs into the acoustic model's driver and rear chamber. Each builder
 * fills the driver, then the chamber, and leaves the amplifier, programme and rated values to a
 * shared helper.
 */
#include "domain/design_systems.h"

#include <cmath>
#include <numbers>

#include "domain/data_sheet_derivation.h"

namespace tvk {

namespace {

// The system's amplifier, programme and rated values.
template <typename V>
void ProjectOf(AcousticSystem& s, const V& v) {
    s.PMAX = v.PMAX;
    s.FLM = v.FLM;
    s.SPLA = v.SPLA;
    s.ZN = NominalImpedanceOf(float(v.RE));
    s.rated = v.rated;
}

}  // namespace

AcousticSystem ClosedBoxSystem(const ClosedBoxValues& v, Absorbent which) {
    const bool with = which == Absorbent::With;
    const double fc = with ? v.FCF : v.FC, q = with ? v.QTCF : v.QTC, qm = with ? v.QMCF : v.QMC;
    AcousticSystem s;
    ModelDriver& d = s.driver;
    // A box as stiff as the suspension doubles the stiffness and raises resonance and Q by
    // sqrt(2), so an fc of 50 Hz is entered as 35.36.
    d.FS = fc / std::sqrt(2.0);
    d.QT = q / std::sqrt(2.0);
    d.QMS = qm / std::sqrt(2.0);
    // VB copies this value below; the sqrt(2) above holds only while VAS / VB is 1.
    d.VAS = 1;
    d.SD = 1;
    d.RE = v.RE;
    d.RA = v.RA;
    d.LE = v.rated.LE.value_or(0) / 1000;
    d.BL = v.BL;
    d.MMS = v.MSKG;
    // The sqrt(2) in QMS and FS cancels, so RES is the same as from qm and fc.
    d.RES = v.BL * v.BL * d.QMS / (2 * std::numbers::pi * d.FS * v.MSKG);
    ModelChamber box;
    box.VB = d.VAS;
    s.rear = box;
    ProjectOf(s, v);
    return s;
}

AcousticSystem VentedBoxSystem(const VentedBoxValues& v) {
    AcousticSystem s;
    ModelDriver& d = s.driver;
    d.FS = v.FS;
    d.QT = v.QT;
    d.QMS = v.QMS;
    d.VAS = v.VAS;
    d.SD = v.SD;
    d.RE = v.RE;
    d.RA = v.RA;
    d.LE = v.rated.LE.value_or(0) / 1000;
    d.RES = v.RE * v.QMS / v.QES;
    d.BL = v.BL;
    d.MMS = v.MSKG;
    // Millimetres to metres: a DT of 100 gives an area of 0.00785 m^2.
    const double dt = v.DT / 1000;
    ModelChamber box;
    box.VB = v.VB;
    box.QL = v.QL;
    box.vent_tuning = v.FB;
    box.vent_area = std::numbers::pi * dt * dt / 4;
    s.rear = box;
    ProjectOf(s, v);
    return s;
}

}  // namespace tvk
