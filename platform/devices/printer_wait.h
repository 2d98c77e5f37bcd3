// The waits of a printer, each bounded by the printer's deadline and each
// giving way to a stop request.  A printer that takes no byte, does not
// open or (a spooler) does not end within the deadline does not answer:
// the caller reports failure 24.  The deadline counts from the last sign of
// life, so a slow printer that keeps taking bytes is never given up.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string_view>

#include "platform/devices/monotonic_clock.h"

namespace tvk {

class PrinterDeadline {
public:
    explicit PrinterDeadline(int seconds);
    // The printer answered: the deadline starts again.
    void Progress();
    bool Passed() const;
    // Waits until `fd` is ready for `events` (poll flags); false when the
    // deadline passed first.  Throws StopRequested.
    bool WaitFor(int fd, short events);
    // A short pause before the next try; false when the deadline passed.
    // Throws StopRequested.
    bool Pause();

private:
    long long limit_ms_;
    SteadyClock::time_point until_;
};

// Writes bytes[from..] to the non-blocking `fd`, waiting while it is full;
// returns 0 or the errno (ETIMEDOUT when the deadline passed), with `done`
// the offset reached.  A broken pipe is reported as EPIPE, never as a
// signal that would end the program.
int WriteBeforeDeadline(int fd, std::string_view bytes, size_t from, size_t& done, PrinterDeadline& deadline);

// Waits for the child `pid` to end; returns its wait status, or -1 when the
// deadline passed first (the child is left running).  Throws StopRequested.
int WaitChildBeforeDeadline(pid_t pid, PrinterDeadline& deadline);

// Ends the process group `pgid` (a spooler and whatever it started) and
// collects its leader `pid`: SIGTERM, then SIGKILL for what is still there
// a moment later.
void EndProcessGroup(pid_t pid, pid_t pgid);

}  // namespace tvk
