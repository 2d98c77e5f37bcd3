// Runs one program of the suite on the real machine: the terminal (ncursesw)
// as console and keyboard, the graphics screen, the printer and archive from
// the settings, and hand-over by exec of the sibling executable.  The
// terminal is restored on every way out: normal end, hand-over, an uncaught
// failure, SIGINT, SIGTERM and SIGHUP.  Returns the process exit status.
#pragma once
#include <functional>

#include "platform/platform.h"

namespace tvk {

// `name` is the program's own name (used for messages and for the picture
// file of a captured graph).
int RunOnTerminal(const char* name, int argc, char** argv, const std::function<int(Platform&)>& body);

}  // namespace tvk
