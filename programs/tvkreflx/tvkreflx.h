// The reflex box designer: a driver chosen from the archive by its code,
// the project inputs, one of the standard alignments QB3, B4 or C4, variants
// set by hand, the port, the cone excursion, four graphs, and the box data
// on screen and on paper.
#pragma once
#include "platform/platform.h"

namespace tvk {

// Runs until the user leaves the driver choice with Esc, then closes the
// archive and hands control to TVKMENU.  Every failure goes to the
// program's error trap and resumes at the first screen.
int RunTvkreflx(Platform& p);

}  // namespace tvk
