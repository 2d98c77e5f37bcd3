/*
 * Computes the acoustics of identical ports from dimensions in millimetres, working in SI units
 * inside. The choice between slot and round port is settled by Slot, and the end corrections need
 * only the radius of equal area, so both shapes share the later formulas. The tuning length and
 * the tuning frequency invert each other through the same end correction. The other functions
 * divide by area or length untested, so dimensions should pass CheckedPorts first.
 */
#include "domain/port_geometry.h"

#include <cmath>
#include <numbers>
#include <string>

#include "core/physical_constants.h"

namespace tvk {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kFlangedEnd = 0.85;  // times the radius
constexpr double kFreeEnd = 0.61;

// One nonzero side is enough, so a slot with its other side left at 0 is refused instead of
// falling back to DT.
bool Slot(const PortGeometry& p) { return p.W != 0 || p.H != 0; }

Reason Refused(const std::string& what, double value) {
    return Reason{"the port's " + what + " must be above 0 mm, not " + std::to_string(value)};
}

}  // namespace

Result<PortGeometry> CheckedPorts(const PortGeometry& p) {
    if (p.count < 1) return Reason{"the number of ports must be at least 1, not " + std::to_string(p.count)};
    if (Slot(p)) {
        // Written as a negation so that NaN is refused too.
        if (!(p.W > 0)) return Refused("slot width", p.W);
        if (!(p.H > 0)) return Refused("slot height", p.H);
    } else if (!(p.DT > 0)) {
        return Refused("diameter", p.DT);
    }
    if (!(p.LT >= 0)) return Reason{"the port's length must not be negative, not " + std::to_string(p.LT) + " mm"};
    return p;
}

double PortArea(const PortGeometry& p) {
    if (Slot(p)) return p.W * p.H * 1e-6;
    const double d = p.DT / 1000;
    return kPi * d * d / 4;
}

double PortRadius(const PortGeometry& p) { return std::sqrt(PortArea(p) / kPi); }

double EndCorrection(const PortGeometry& p) {
    const double r = PortRadius(p);
    switch (p.ends) {
        case PortEnds::BothFree: return 2 * kFreeEnd * r;
        case PortEnds::BothFlanged: return 2 * kFlangedEnd * r;
        case PortEnds::FlangedAndFree: break;
    }
    // With DT = 100 mm, r is 0.05 m and the correction 1.46 r = 0.073 m.
    return (kFlangedEnd + kFreeEnd) * r;
}

double EffectiveLength(const PortGeometry& p) { return p.LT / 1000 + EndCorrection(p); }

double PortAcousticMass(const PortGeometry& p) {
    return double(kAirDensity) * EffectiveLength(p) / (p.count * PortArea(p));
}

double PortResonanceHz(const PortGeometry& p) { return double(kSoundSpeed) / (2 * EffectiveLength(p)); }

double PortLengthForTuningMm(const PortGeometry& p, double vb, double fb) {
    const double c = kSoundSpeed, w = 2 * kPi * fb;
    const double leff = p.count * PortArea(p) * c * c / (w * w * vb / 1000);
    return (leff - EndCorrection(p)) * 1000;
}

double HelmholtzTuningHz(const PortGeometry& p, double vb) {
    const double c = kSoundSpeed;
    return c / (2 * kPi) * std::sqrt(p.count * PortArea(p) / (EffectiveLength(p) * vb / 1000));
}

}  // namespace tvk
