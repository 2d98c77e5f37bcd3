// The tarvek command: its subcommands, options and exit statuses (0 done,
// 1 refused or failed, 2 bad usage).
#pragma once
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/settings.h"

namespace tvk::cli {

// Hands over to the suite's start screen; returns only when that fails,
// with the message.  Replaceable by tests.
using StartSuite = std::function<std::string()>;

// Runs the command line `args` (args[0] the program's name) with the
// settings of the environment: the archive's default path (TARVEK_ARCHIVE,
// else ALTOP) and how long a record lock is waited for.
int RunCommandLine(const std::vector<std::string>& args, const Settings& settings, std::ostream& out, std::ostream& err,
                   const StartSuite& start_suite);

constexpr const char* kVersionText = "tarvek (TARVEK) " TVK_SUITE_VERSION;

}  // namespace tvk::cli
