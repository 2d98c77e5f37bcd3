// Program start: ending the running program and starting another program of
// the suite in its place.
#pragma once
#include <stdexcept>
#include <string>

#include "core/failure.h"

namespace tvk {

class ProgramStart {
public:
    virtual ~ProgramStart() = default;
    // Ends the running program and starts `program` in its place.  Returns
    // only when that cannot be done, with the failure number of the trap's
    // table (53 the program is missing, 70 it may not be run, 57 any other
    // failure); LastFailure() then says what went wrong, naming the program.
    virtual int HandOver(const std::string& program) = 0;
    virtual std::string LastFailure() const = 0;
};

// A program without an error trap ends with this when a hand-over fails:
// the message names the program and the failure; `status` is the exit
// status of the process (127 missing, 126 not runnable).
struct HandOverFailed : std::runtime_error {
    HandOverFailed(const std::string& message, int exit_status) : std::runtime_error(message), status(exit_status) {}
    int status;
};

// Hands control to `program`; ends the running program with HandOverFailed
// when that cannot be done.
[[noreturn]] inline void HandOverOrEnd(ProgramStart& start, const std::string& program) {
    const int number = start.HandOver(program);
    throw HandOverFailed(start.LastFailure(), number == kFileNotFound ? 127 : 126);
}

}  // namespace tvk
