// The driver archive manager: inserts, changes, deletes and lists the
// drivers of the archive, and hands control back to the main menu.
#pragma once
#include "platform/platform.h"

namespace tvk {

// Runs until the user ends the work (hand-over to TVKMENU).
int RunTvkarch(Platform& p);

}  // namespace tvk
