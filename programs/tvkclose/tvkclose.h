// The closed-box designer: a driver chosen from the archive by its code,
// the box project entered field by field, the results on screen, on paper
// and as response curves, and the moving-mass variation.
#pragma once
#include "platform/platform.h"

namespace tvk {

// Runs until the user leaves the driver choice with Esc, then closes the
// archive and hands control to TVKMENU.  Every failure goes to the
// program's error trap and resumes at the first screen or the driver choice.
int RunTvkclose(Platform& p);

}  // namespace tvk
