// The main menu: the hub that hands control to the work programs.
#pragma once
#include "platform/platform.h"

namespace tvk {

// Draws the menu, asks "scelta lavoro :" until a valid choice, then hands
// control over or (choice 0) ends the suite with status 0.
int RunTvkmenu(Platform& p);

}  // namespace tvk
