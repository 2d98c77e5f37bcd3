// tarvek serve: the workbench on a web page of this machine, until SIGINT
// or SIGTERM.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace tvk::workbench {

// `args` are the arguments after "serve"; `archive` the archive named
// before them (or the settings' default).  The first line on `out` is the
// address to open.  Exit status 0 after a stop, 1 when the server cannot
// start, 2 bad usage.
int RunServe(const std::vector<std::string>& args, const std::string& archive, std::ostream& out, std::ostream& err);

}  // namespace tvk::workbench
