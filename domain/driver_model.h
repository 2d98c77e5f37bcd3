// The relations between a driver's small-signal parameters.  Each operation
// completes or varies the current driver in place, in single precision and
// in the order the relations are written.  A value of 0 means "not given":
// the completing operations start from the first non-zero quantity of a
// fixed precedence list.
//
// A division by zero, an overflow, or a root or logarithm of a value out of
// its domain stops the operation with Failure 11, 6 or 5 at `place`, and the
// driver keeps the values it had before the call (never an infinity or an
// undefined value).  `pi` is the program's 4 * atan(1).
#pragma once
#include "domain/driver.h"

namespace tvk {

// SD from DE: ((DE / 1000)^2 * pi) * 0.25.
void PistonArea(Driver& d, float pi, int place);

// SD from DE, then MS, MSKG, CMS and VAS from the first non-zero of MS
// (mass route), VAS (volume route), CMS (compliance route).  Needs FS, and
// DE for the volume route.  All three zero: Failure 11.
void DeriveAreaComplianceVolume(Driver& d, float pi, int place);

// The closed-box designer's form: SD from DE, then CMS and VAS from MS in
// grams (1000000 in place of 1000 with MSKG), and MSKG.
void DeriveAreaComplianceVolumeFromMass(Driver& d, float pi, int place);

// BL, QES, P283 and SPL from the first non-zero of QES, BL, SPL.  Needs RE,
// FS, MS, MSKG, CMS and SD.  All three zero: Failure 11.
void DeriveForceFactorSensitivity(Driver& d, float pi, int place);
// Its three routes, each on its own (the designers use the QES route only,
// whatever BL and SPL hold).
void DeriveForceFactorSensitivityQesRoute(Driver& d, float pi, int place);
void DeriveForceFactorSensitivityBlRoute(Driver& d, float pi, int place);
void DeriveForceFactorSensitivityLevelRoute(Driver& d, float pi, int place);

// The moving-mass variation once MAStep is known: MA and MS grow by MAStep,
// and MSKG, FS, QMS and QES follow for the heavier cone with the same
// compliance, force factor and mechanical resistance; QTS becomes 0.  The
// caller then runs the QES route and QtsFromQmsQes.  The new MS must be
// positive.
void AddMass(Driver& d, float pi, int place);

// QTS = 1 / ((1 / QMS) + (1 / QES)).
void QtsFromQmsQes(Driver& d, int place);
// QES = 1 / ((1 / QTS) - (1 / QMS)).
void QesFromQtsQms(Driver& d, int place);
// QMS = 1 / ((1 / QTS) - (1 / QES)); a result of 0 or less, or above 20,
// is not a plausible mechanical Q and is replaced by 5.
void QmsFromQtsQes(Driver& d, int place);

}  // namespace tvk
