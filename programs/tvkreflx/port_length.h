// The port tube of the current box as the result panel and the box data
// show it.
#pragma once
#include "programs/tvkreflx/reflex_design.h"

namespace tvk {

// LT from DT, FB and VB, and its text: the number, or " IRR. " when the
// tube would be too short to build.
void UpdatePortLength(ReflexDesign& w);

}  // namespace tvk
