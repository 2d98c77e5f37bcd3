// A driver's parameters from bench measurements: the coil resistance RE,
// the impedance ZM at the free-air resonance FS and the frequencies F1 and
// F2 below and above it where the impedance equals Z(1/2), then the
// resonance FM with a known mass MA added to the cone.
#pragma once

namespace tvk {

// Z(1/2) = sqrt(ZM RE): the impedance at the half-power points.
[[nodiscard]] float HalfPowerImpedance(float ZM, float RE, int place);

// The three Q factors from the bandwidth ratio k = FS / (F2 - F1):
// QMS = sqrt(ZM / RE) k, QES = (k / (ZM - RE)) Z(1/2), QTS = sqrt(RE / ZM) k.
struct BenchQFactors {
    float QMS = 0, QES = 0, QTS = 0;
};
[[nodiscard]] BenchQFactors QFactorsFromImpedance(float RE, float FS, float ZM, float Z12, float F1, float F2,
                                                  int place);

// Compliance and moving mass from the resonance shift that MA (g) causes,
// then the force factor from QES:
// CMS = ((FS^2 - FM^2) / (pi^2 FS^2 FM^2 MA)) 250000 (mm/N),
// MS = 250000 / ((FS^2 pi^2) CMS) (g), MSKG = MS / 1000, and BL from
// RE, QES, CMS and MS.
struct AddedMassTest {
    float CMS = 0, MS = 0, MSKG = 0, BL = 0;
};
[[nodiscard]] AddedMassTest ComplianceAndMassFromAddedMass(float RE, float FS, float QES, float MA, float FM, float pi,
                                             int place);

}  // namespace tvk
