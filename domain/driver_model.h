// The relations between a driver's small-signal parameters.  Each operation
// takes the driver as it stands and returns it completed or varied, in
// single precision and in the order the relations are written.  A value of
// 0 means "not given": the completing operations start from the first
// non-zero quantity of a fixed precedence list.
//
// A division by zero, an overflow, or a root or logarithm of a value out of
// its domain stops the operation with Failure 11, 6 or 5 at `place`; the
// caller's driver then keeps the values it had (never an infinity or an
// undefined value).  `pi` is the program's 4 * atan(1).
#pragma once
#include "domain/driver.h"

namespace tvk {

// SD from DE: ((DE / 1000)^2 * pi) * 0.25.
[[nodiscard]] float PistonArea(float DE, float pi, int place);

// MSKG from MS: MS / 1000.
[[nodiscard]] float MassInKilograms(float MS, int place);

// SD from DE, then MS, MSKG, CMS and VAS from the first non-zero of MS
// (mass route), VAS (volume route), CMS (compliance route).  Needs FS, and
// DE for the volume route.  All three zero: Failure 11.
[[nodiscard]] Driver DeriveAreaComplianceVolume(Driver d, float pi, int place);

// The closed-box designer's form: SD from DE, then CMS and VAS from MS in
// grams (1000000 in place of 1000 with MSKG), and MSKG.
[[nodiscard]] Driver DeriveAreaComplianceVolumeFromMass(Driver d, float pi, int place);

// BL, QES, P283 and SPL from the first non-zero of QES, BL, SPL.  Needs RE,
// FS, MS, MSKG, CMS and SD.  All three zero: Failure 11.
[[nodiscard]] Driver DeriveForceFactorSensitivity(Driver d, float pi, int place);
// Two of its routes on their own: the QES route (the designers use it
// whatever BL and SPL hold) and the level route (the data-sheet entry's
// completion from the sensitivity).
[[nodiscard]] Driver DeriveForceFactorSensitivityQesRoute(Driver d, float pi, int place);
[[nodiscard]] Driver DeriveForceFactorSensitivityLevelRoute(Driver d, float pi, int place);

// BL = ((RE^2 / (QES^2 CMS)) MS)^0.25: MS in grams over CMS in mm/N is the
// same ratio as in kilograms over metres per newton.
[[nodiscard]] float ForceFactorFromQes(float RE, float QES, float CMS, float MS, int place);
// QES = ((((MSKG RE) pi) FS) 2) / BL^2.
[[nodiscard]] float QesFromForceFactor(const Driver& d, float pi, int place);

// The moving-mass variation once MAStep is known: MA and MS grow by MAStep,
// and MSKG, FS, QMS and QES follow for the heavier cone with the same
// compliance, force factor and mechanical resistance; QTS becomes 0.  The
// caller then runs the QES route and QtsFromQmsQes.  The new MS must be
// positive.
[[nodiscard]] Driver ApplyAddedMass(Driver d, float pi, int place);

// QTS = 1 / ((1 / QMS) + (1 / QES)).
[[nodiscard]] float QtsFromQmsQes(float QMS, float QES, int place);
// QES = 1 / ((1 / QTS) - (1 / QMS)).
[[nodiscard]] float QesFromQtsQms(float QTS, float QMS, int place);
// QMS = 1 / ((1 / QTS) - (1 / QES)); a result of 0 or less, or above 20,
// is not a plausible mechanical Q and is replaced by 5.
[[nodiscard]] float QmsFromQtsQes(float QTS, float QES, int place);

}  // namespace tvk
