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

// Runs `tarvek serve` with the arguments after its name (the archive
// given before them as the default): supplied by the executable, so that
// this library need not link the browser workbench.
using Serve = std::function<int(const std::vector<std::string>& args, const std::string& archive,
                                std::ostream& out, std::ostream& err)>;

// Runs the command line `args` (args[0] the program's name) with the
// settings of the environment: the archive's default path (TARVEK_ARCHIVE,
// else ALTOP) and how long a record lock is waited for.
int RunCommandLine(const std::vector<std::string>& args, const Settings& settings, std::ostream& out, std::ostream& err,
                   const StartSuite& start_suite, const Serve& serve = {});

constexpr const char* kVersionText = "tarvek (TARVEK) " TVK_SUITE_VERSION;

}  // namespace tvk::cli
