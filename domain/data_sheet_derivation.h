// The completions of a driver from the values a maker's data sheet gives:
// the coil resistance from the nominal impedance, the compliance from a
// static weight test, the force factor from a weight balanced by a coil
// voltage, and the mechanical Q from the total Q with the force factor or
// the sensitivity.
#pragma once
#include "domain/driver.h"

namespace tvk {

// RE = ZN 0.75.
[[nodiscard]] float CoilResistanceFromNominal(float ZN, int place);

// The nominal impedance a coil of resistance RE is sold as, by the same
// relation read the other way: 4 ohm when RE / 0.75 lies nearer 4 than 8
// (below 6 ohm, RE below 4.5), else 8 ohm.
[[nodiscard]] float NominalImpedanceOf(float RE);

// CMS = (XC / PA) 102.04081: the displacement XC (mm) under the weight PA
// (g), the weight turned into newtons with 9.8 m/s^2.
[[nodiscard]] float ComplianceFromWeight(float XC, float PA, int place);

// BL = ((PO / (V 1000)) RE) 9.8: the weight PO (g) in newtons over the
// current V / RE that balances it.
[[nodiscard]] float ForceFactorFromBalance(float PO, float V, float RE, int place);

// With QTS known: QES from BL, QMS from QTS and QES (with its fallback),
// then QES back to 0 so that the save derives it again from BL.
[[nodiscard]] Driver ForceFactorCompletion(Driver d, float pi, int place);

// With QTS known: the area, compliance and volume, then P283, BL and QES
// from SPL, QMS from QTS and QES (with its fallback), then QES and BL back
// to 0 so that the save derives both again from SPL.
[[nodiscard]] Driver SensitivityCompletion(Driver d, float pi, int place);

}  // namespace tvk
