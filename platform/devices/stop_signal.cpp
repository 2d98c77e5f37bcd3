#include "platform/devices/stop_signal.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace tvk {

volatile int g_stop_signal = 0;

namespace {

// Both ends non-blocking: a full pipe already wakes the wait, and a
// handler must never block.
volatile sig_atomic_t g_wake_read = -1, g_wake_write = -1;

}  // namespace

int OpenWakeUps() {
    if (g_wake_read >= 0) return g_wake_read;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
    g_wake_write = ends[1];
    g_wake_read = ends[0];
    return g_wake_read;
}

void WakeUp() {
    const int saved = errno;
    if (g_wake_write >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = write(g_wake_write, &byte, 1);
    }
    errno = saved;
}

void ClearWakeUps() {
    if (g_wake_read < 0) return;
    char buf[64];
    while (read(g_wake_read, buf, sizeof buf) > 0) {
    }
}

}  // namespace tvk
