// The steps of the closed-box designer's cycle.  Each step runs on the
// working set and tells which step comes next.
#pragma once
#include "programs/tvkclose/closed_box_design.h"

namespace tvk {

enum class Step { DriverChoice, BoxChoice, Menu, Leave };

// The code field, the record read and the confirmation; then the derived
// driver values.  Returns BoxChoice, or Leave after Esc in the code field.
Step ChooseDriver(ClosedBoxDesign& w);

// The box input fields; then the box is computed and its results replace
// the upper area.  Returns Menu, or DriverChoice after the up arrow in the
// first field.
Step ChooseBox(ClosedBoxDesign& w);

// The six-option menu, repeated until an option leaves it: BoxChoice
// (change of box, moving-mass variation) or DriverChoice (back to the start).
Step RunDesignMenu(ClosedBoxDesign& w);

}  // namespace tvk
