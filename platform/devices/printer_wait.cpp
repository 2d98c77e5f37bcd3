/*
 * Bounds printer writes and the wait for a child process by a deadline that moves forward with
 * progress. WriteBeforeDeadline restarts it for each accepted write and sleeps in WaitFor when the
 * descriptor is full; WaitChildBeforeDeadline only polls and pauses, so its deadline stays put.
 * EndProcessGroup uses no PrinterDeadline and keeps its own short time limit.
 */
#include "platform/devices/printer_wait.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/devices/monotonic_clock.h"
#include "platform/devices/stop_signal.h"

namespace tvk {

namespace {

// Longest sleep between two looks at the stop request.
constexpr int kSliceMs = 100;
constexpr int kPauseMs = 20;

void SleepMs(int ms) {
    timespec ts{ms / 1000, long(ms % 1000) * 1000000L};
    nanosleep(&ts, nullptr);  // a signal cuts it short, which is what a stop wants
}

}  // namespace

PrinterDeadline::PrinterDeadline(int seconds) : limit_ms_((long long)seconds * 1000) { Progress(); }

void PrinterDeadline::Progress() { until_ = DeadlineIn(limit_ms_); }

bool PrinterDeadline::Passed() const { return SteadyClock::now() >= until_; }

bool PrinterDeadline::WaitFor(int fd, short events) {
    for (;;) {
        ThrowIfStopRequested();
        const long long left = MsUntil(until_);
        if (left <= 0) return false;
        pollfd p{fd, events, 0};
        // With 250 ms left, the sleeps are at most 100, 100 and 50 ms. The slices matter because a
        // stop signal arriving just before poll does not interrupt it. MsUntil rounds up, so a
        // last fraction of a millisecond does not become a zero timeout and a busy loop.
        const int r = ::poll(&p, 1, int(std::min<long long>(left, kSliceMs)));
        ThrowIfStopRequested();
        if (r > 0) return true;  // ready, or an error the next call reports
        // Any other poll failure counts as ready too, leaving the caller's next call on the
        // descriptor to meet the error.
        if (r < 0 && errno != EINTR) return true;
    }
}

bool PrinterDeadline::Pause() {
    ThrowIfStopRequested();
    if (Passed()) return false;
    SleepMs(kPauseMs);
    ThrowIfStopRequested();
    // Checked again after the sleep, so that true means there is still time for another try.
    return !Passed();
}

int WriteBeforeDeadline(int fd, std::string_view bytes, size_t from, size_t& done, PrinterDeadline& deadline) {
    sigset_t pipe_signal, old_mask;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    // Blocked for this thread only, and put back on every way out, including when WaitFor throws.
    pthread_sigmask(SIG_BLOCK, &pipe_signal, &old_mask);
    int err = 0;
    done = from;
    // Time spent before this call does not count against the printer.
    deadline.Progress();
    try {
        while (done < bytes.size()) {
            ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (w >= 0) {
                // `done` is the caller's variable and is kept current, so the offset is right even
                // when StopRequested unwinds from here.
                done += size_t(w);
                deadline.Progress();
                continue;
            }
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                if (deadline.WaitFor(fd, POLLOUT)) continue;
                err = ETIMEDOUT;
                break;
            }
            err = errno;
            break;
        }
    } catch (...) {
        pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
        throw;
    }
    if (err == EPIPE) {
        // Take back the SIGPIPE this write raised while it was blocked.
        const timespec no_wait{0, 0};
        // Must come before the old mask is restored, or the pending signal would be delivered
        // then. The zero timeout keeps it from waiting if none is pending.
        sigtimedwait(&pipe_signal, nullptr, &no_wait);
    }
    pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
    return err;
}

int WaitChildBeforeDeadline(pid_t pid, PrinterDeadline& deadline) {
    for (;;) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) return status;
        if (r < 0 && errno != EINTR) return status;
        if (!deadline.Pause()) return -1;
    }
}

void EndProcessGroup(pid_t pid, pid_t pgid) {
    // To kill, a pid of 0 or -1 means a whole group or every process it may signal.
    if (pid <= 0) return;
    ::kill(-pgid, SIGTERM);
    ::kill(pid, SIGTERM);
    // A moment to go; what is still there after it is killed.
    for (int waited = 0; waited < 300; waited += kPauseMs) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid || (r < 0 && errno == ECHILD)) {
            ::kill(-pgid, SIGKILL);  // any helper the spooler left in its group
            return;
        }
        // SleepMs rather than Pause: it does not throw on a stop request, so the cleanup runs to
        // its end. There are at most 15 rounds of 20 ms.
        SleepMs(kPauseMs);
    }
    ::kill(-pgid, SIGKILL);
    ::kill(pid, SIGKILL);
    int status = 0;
    // This wait blocks, since SIGKILL has been sent; it collects the child so that no zombie
    // stays.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace tvk
