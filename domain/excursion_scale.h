// The cone excursion at full amplifier power, as both designers scale it:
// the drive voltage of PMAX into the 8 ohm rating load, the peak force it
// puts on the cone through the total series resistance, and the
// displacement of that force against a stiffness.
#pragma once

namespace tvk {

struct PeakForce {
    float VMAX = 0;  // r.m.s. voltage of PMAX into 8 ohm, V
    float FPK = 0;   // peak force on the cone at VMAX, N
};

// VMAX = sqrt(8 PMAX); FPK = ((sqrt 2) BL VMAX) / RTOT.
[[nodiscard]] PeakForce PeakForceAt(float PMAX, float BL, float RTOT, int place);

// The stiffness of a cone of mass MSKG resonating at F: ((pi^2 F^2) MSKG) 4, N/m.
[[nodiscard]] float Stiffness(float pi, float F, float MSKG, int place);

// X0 = (FPK / stiffness) 1000: the displacement in mm.
[[nodiscard]] float ExcursionScale(float FPK, float stiffness, int place);

}  // namespace tvk
