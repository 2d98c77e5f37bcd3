// The request to end the program that a stop signal (SIGINT, SIGTERM,
// SIGHUP, SIGQUIT) leaves behind.  The handler only notes the signal; every
// wait of the program (for a key, for the printer, for a spooler) looks at
// the note at least every tenth of a second and gives up by throwing
// StopRequested, which unwinds to the program's way out: the terminal is
// given back and temporary files are removed on the way.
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

}  // namespace tvk
