/*
 * Evaluates the impedance model and its logarithmic slopes in one pass. The plain impedance is
 * taken from the same calculation, so value and slopes cannot drift apart.
 */
#include "domain/driver_impedance.h"

#include <numbers>

namespace tvk {

namespace {

using P = ImpedanceParameter;
using C = std::complex<double>;
constexpr C kJ{0, 1};

// Indexed by the enum's value, so the order must follow ImpedanceParameter.
constexpr std::string_view kNames[kImpedanceParameters] = {"RE", "FS", "QMS", "QES", "LE", "R2", "L2"};

double Omega(double hz) { return 2 * std::numbers::pi * hz; }

}  // namespace

C MeasuredImpedance::Z() const { return std::polar(ohm, deg * std::numbers::pi / 180); }

std::string_view NameOf(ImpedanceParameter p) { return kNames[int(p)]; }

int ParametersOf(CoilModel coil) { return coil == CoilModel::Inductance ? 5 : 7; }

C DriverImpedance(const ImpedanceValues& v, CoilModel coil, double hz) { return DriverImpedanceWithSlopes(v, coil, hz).Z; }

ImpedanceWithSlopes DriverImpedanceWithSlopes(const ImpedanceValues& v, CoilModel coil, double hz) {
    const double RE = At(v, P::RE), FS = At(v, P::FS), QMS = At(v, P::QMS), QES = At(v, P::QES);
    const double w = Omega(hz);
    // Zeroed here, so the R2 and L2 slopes stay 0 for a plain inductance.
    ImpedanceWithSlopes out{};
    auto& s = out.slope;
    // The motional impedance: RES / D with D = 1 + j QMS x, x = f/FS - FS/f.
    const double x = hz / FS - FS / hz;
    const C D = 1.0 + kJ * QMS * x;
    const C Zm = (RE * QMS / QES) / D;
    // RE also scales the motional peak RES, hence the second term.
    s[size_t(P::RE)] = RE + Zm;
    // Positive because x falls as FS rises, which cancels the minus sign from differentiating 1 /
    // D.
    s[size_t(P::FS)] = Zm * kJ * QMS * (hz / FS + FS / hz) / D;
    // The direct growth of RES and the change in D combine to 1 / D; at resonance D is 1 and the
    // slope is all of Zm.
    s[size_t(P::QMS)] = Zm / D;
    s[size_t(P::QES)] = -Zm;
    // The coil's plain inductance, mH.
    const C ZL = kJ * w * At(v, P::LE) * 1e-3;
    s[size_t(P::LE)] = ZL;
    out.Z = RE + Zm + ZL;
    if (coil == CoilModel::SemiInductance) {
        const double R2 = At(v, P::R2);
        const C jwL2 = kJ * w * At(v, P::L2) * 1e-3;
        const C Zp = R2 * jwL2 / (R2 + jwL2);
        // Each slope of the parallel pair is Zp weighted by the other branch's share, so the two
        // add up to Zp.
        s[size_t(P::R2)] = Zp * jwL2 / (R2 + jwL2);
        s[size_t(P::L2)] = Zp * R2 / (R2 + jwL2);
        out.Z += Zp;
    }
    return out;
}

}  // namespace tvk
