// The temporary files a process is writing at this moment, so that a stop
// signal can remove them before the process ends, and the stale ones that
// a killed process left behind can be told from live ones and swept.
//
// A writer holds a lock on its temporary file for as long as the file is
// open: the lock goes with the process however it ends, so a temporary
// nobody holds is stale.
#pragma once
#include <chrono>
#include <string>

namespace tvk {

// How many temporaries a process notes at once, over all its threads.
constexpr int kLiveTemporarySlots = 16;

// Notes `path` as a temporary being written; the slot number for Forget,
// or -1 when every slot is taken (the file is then only removed by unwinding).
// Safe from any thread: each slot is held by one writer at a time.
int RememberTemporary(const std::string& path);
// The temporary is gone or has taken its place.
void ForgetTemporary(int slot);

// For a command: SIGINT, SIGTERM and SIGHUP remove every temporary being
// written and then end the process by the same signal; SIGXFSZ is ignored,
// so that a write beyond the file-size limit fails with EFBIG instead of
// ending the process with the temporary left behind.
void RemoveTemporariesOnStopSignals();

// Removes the temporary files of the suite's pattern (".NAME.<12 letters
// and digits>.tmp") in `folder` that were last written before this process
// started and that no running process holds.  Best effort: what cannot be
// looked at or removed stays.
void SweepStaleTemporaries(const std::string& folder);

// Whether `name` (without folder) has the pattern of a temporary file.
bool IsTemporaryName(const std::string& name);

}  // namespace tvk
