// The moving-mass variation of the two designers: the entry of the added
// mass MAStep, then ApplyAddedMass.  The caller goes on with the QES route of
// DeriveForceFactorSensitivity and QtsFromQmsQes.
#pragma once
#include "domain/driver.h"
#include "platform/platform.h"
#include "toolkit/screen_frame.h"

namespace tvk {

// Closed-box designer: "MASSA AGG.   (g)  MA = " at row 23, column 49 of
// the current screen and the field at column 73; any key that ends the field
// accepts it, a mass of MS or more is asked again silently, 0 is a valid
// step.  Then ApplyAddedMass.
void ApplyAddedMassClose(Platform& p, Driver& d, float pi, int place);

// Reflex designer: its own screen (frame titled " variazione MS " and the
// driver panel), the label at row 16, column 28 and the field at column 60.
// A step of 0 leaves at once, with MAStep (now 0) the only value changed:
// returns false.  A mass of MS or more is asked again.  Otherwise ApplyAddedMass
// and returns true.  `frame` is the reflex designer's frame.
bool ApplyAddedMassReflex(Platform& p, ScreenFrame& frame, Driver& d, float pi, int place);

}  // namespace tvk
