// The two equalisers a sealed box is built with, each one analog
// second-order section.
//
// The Linkwitz transform moves a closed box's second-order high-pass from
// its own resonance and quality (F0, Q0) to the wanted ones (FP, QP): its
// zeros cancel the box's poles and its poles are the wanted box's,
//   (s^2 + (w0 / Q0) s + w0^2) / (s^2 + (wp / QP) s + wp^2),
// so the box times the transform is exactly s^2 / (s^2 + (wp / QP) s + wp^2).
//
// The parametric equaliser HZ:Q:DB is a peaking section of centre w0,
// quality Q and gain G dB, A = 10^(G / 40):
//   (s^2 + (A w0 / Q) s + w0^2) / (s^2 + (w0 / (A Q)) s + w0^2),
// which is A^2, G dB, at w0 and tends to 0 dB far from it on either side.
#pragma once
#include "domain/analog_sections.h"

namespace tvk {

struct LinkwitzTransform {
    double F0 = 0;  // the closed box's resonance, Hz
    double Q0 = 0;  // the closed box's total Q
    double FP = 0;  // the resonance wanted, Hz
    double QP = 0;  // the total Q wanted
};

struct ParametricEq {
    double HZ = 0;  // centre, Hz
    double Q = 0;   // quality of the peak or dip
    double DB = 0;  // gain at the centre, dB (a dip below 0)
};

[[nodiscard]] AnalogSection LinkwitzSection(const LinkwitzTransform& t);
[[nodiscard]] AnalogSection PeakingSection(const ParametricEq& eq);

}  // namespace tvk
