// The request to end the program that a stop signal (SIGINT, SIGTERM,
// SIGHUP, SIGQUIT) leaves behind.  The handler only notes the signal and
// wakes the waits: the wait for a key sleeps in poll on the terminal and on
// the wake-up pipe, and so ends at once, with no timer; the waits that have
// a deadline of their own (printer, spooler) look at the note at least
// every tenth of a second.  A wait gives up by throwing StopRequested,
// which unwinds to the program's way out: the terminal is given back and
// temporary files are removed on the way.
#pragma once

namespace tvk {

// The signal that asked the program to end, or 0.
extern volatile int g_stop_signal;

struct StopRequested {
    int signal;
};

inline void ThrowIfStopRequested() {
    if (g_stop_signal) throw StopRequested{g_stop_signal};
}

// The wake-up pipe of the signal handlers.  OpenWakeUps makes it (once; -1
// when it cannot be made) and returns the end to poll; WakeUp, safe in a
// signal handler, makes that end readable; ClearWakeUps empties it.
int OpenWakeUps();
void WakeUp();
void ClearWakeUps();

}  // namespace tvk
