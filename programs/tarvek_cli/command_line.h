// The tarvek command: its subcommands, options and exit statuses (0 done,
// 1 refused or failed, 2 bad usage).
#pragma once
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace tvk::cli {

// Hands over to the suite's start screen; returns only when that fails,
// with the message.  Replaceable by tests.
using StartSuite = std::function<std::string()>;

// Runs the command line `args` (args[0] the program's name).  Settings come
// from the environment (`archive_default`: TARVEK_ARCHIVE, else ALTOP).
int RunCommandLine(const std::vector<std::string>& args, const std::string& archive_default, std::ostream& out,
                   std::ostream& err, const StartSuite& start_suite);

constexpr const char* kVersionText = "tarvek (TARVEK) " TVK_SUITE_VERSION;

}  // namespace tvk::cli
