// Running the tarvek command in the test process, in a folder of its own.
#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "programs/tarvek_cli/command_line.h"
#include "tests/archive/os_fixtures.h"

namespace tvk::cli::test {

struct Outcome {
    int status = -1;
    std::string out, err;
    bool suite_started = false;
};

// `tarvek args...` with ARCHIVE in `dir` as the default archive; the start
// of the suite is only recorded.
inline Outcome Tarvek(const testing::TempDir& dir, std::vector<std::string> args) {
    Outcome o;
    std::ostringstream out, err;
    args.insert(args.begin(), "tarvek");
    Settings settings;
    settings.archive_path = dir / "ARCHIVE";
    settings.lock_wait_ms = 200;
    o.status = RunCommandLine(args, settings, out, err, [&] {
        o.suite_started = true;
        return std::string("not started in a test");
    });
    o.out = out.str();
    o.err = err.str();
    return o;
}

// An archive of `records` empty records, as the initializer makes it.
inline std::string EmptyArchiveBytes(int records) { return std::string(size_t(records) * 86, '\0'); }

}  // namespace tvk::cli::test
