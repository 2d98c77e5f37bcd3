// The start screen of the suite.
#pragma once
#include "platform/platform.h"

namespace tvk {

// The subtitle of the publication, row 8.
inline constexpr const char* kTarvekSubtitle = "MENSILE DI ELETTRONICA E ALTA FEDELTA PER L'HOBBISTA";

// Shows the start screen, waits for any key and hands control to TVKMENU.
int RunTarvek(Platform& p);

}  // namespace tvk
