// Runs one program of the suite on the real machine: the terminal (ncursesw)
// as console and keyboard, the archive from the settings, the graphics
// screen and the printer the program has, and hand-over by exec of the
// sibling executable.  The
// terminal is restored on every way out: normal end, hand-over, an uncaught
// failure, SIGINT, SIGTERM and SIGHUP.  Returns the process exit status.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/devices/terminal_session.h"

namespace tvk {

// The devices a program has besides the terminal and the archive.  Each
// program links only the ones it uses: a program that draws no graph has a
// graphics screen that shows nothing, one that prints nothing a printer that
// always reports a device fault, and neither loads the picture or page
// libraries.
struct ProgramDevices {
    using PrinterMaker = std::unique_ptr<Printer> (*)(const Settings&);
    using GraphicsMaker = std::unique_ptr<Graphics> (*)(TerminalSession&, const Settings&, const std::string& png_path,
                                                        std::vector<std::string>* notices);
    PrinterMaker printer = nullptr;
    GraphicsMaker graphics = nullptr;
};

// `name` is the program's own name (used for messages and for the picture
// file of a captured graph).
int RunOnTerminal(const char* name, int argc, char** argv, const std::function<int(Platform&)>& body,
                  const ProgramDevices& devices = {});

}  // namespace tvk
