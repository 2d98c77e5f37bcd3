// The vents of a chamber as a builder cuts them: N identical round ports
// of diameter DT or slots W x H, of a physical length LT, each end either
// flanged (flush with a wall: an end correction of 0.85 r) or free (a tube
// standing in the air: 0.61 r).  A slot takes the end corrections of the
// round port of the same area.  The air in the ports is the acoustic mass
// that tunes the chamber; a port is also a pipe, whose first resonance
// c / (2 Leff) colours the output when it falls near the pass band.
#pragma once
#include "core/result.h"

namespace tvk {

enum class PortEnds { FlangedAndFree, BothFree, BothFlanged };

struct PortGeometry {
    int count = 1;
    double DT = 0;          // mm, a round port
    double W = 0, H = 0;    // mm, a slot (in place of DT when W is given)
    double LT = 0;          // mm, the physical length
    PortEnds ends = PortEnds::FlangedAndFree;
};

// A reason naming the input when the ports cannot be cut: no port, a
// diameter, width or height not above 0, a negative length.
[[nodiscard]] Result<PortGeometry> CheckedPorts(const PortGeometry& p);

// One port's cross-section, m^2; the radius of the round port of that area, m.
[[nodiscard]] double PortArea(const PortGeometry& p);
[[nodiscard]] double PortRadius(const PortGeometry& p);
// Both ends' corrections together, m, and the length the air moves as one
// mass, LT plus them, m.
[[nodiscard]] double EndCorrection(const PortGeometry& p);
[[nodiscard]] double EffectiveLength(const PortGeometry& p);
// The acoustic mass of all the ports together, kg/m^4: rho Leff / (N S).
[[nodiscard]] double PortAcousticMass(const PortGeometry& p);
// The first pipe resonance, Hz: c / (2 Leff).
[[nodiscard]] double PortResonanceHz(const PortGeometry& p);
// The physical length, mm, that tunes a chamber of `vb` dmc to `fb` Hz
// with these ports: Leff = N S c^2 / ((2 pi fb)^2 VB) less the end
// corrections.  Negative when the end corrections alone overshoot.
[[nodiscard]] double PortLengthForTuningMm(const PortGeometry& p, double vb, double fb);
// The tuning, Hz, the ports give a chamber of `vb` dmc.
[[nodiscard]] double HelmholtzTuningHz(const PortGeometry& p, double vb);

}  // namespace tvk
