// Questions to the terminal itself, asked past curses on its input and
// output, and the late answers that must not reach the program as keys.
#include "platform/curses/curses_session.h"
#include "platform/devices/terminal_reply.h"

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include <cerrno>
#include <ctime>
#include <poll.h>
#include <unistd.h>

namespace tvk {
namespace {

long MonotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return long(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace

std::string CursesSession::AskTerminal(std::string_view query, int timeout_ms) {
    if (!screen_ || in_fd_ < 0) return {};
    WriteRaw(query);
    std::string got;
    SplitReply split;
    long deadline = MonotonicMs() + timeout_ms;
    bool extended = false;
    for (;;) {
        long left = deadline - MonotonicMs();
        if (left <= 0 && !extended && !split.complete &&
            (!split.replies.empty() || split.open == OpenReply::Start)) {
            // A reply has begun (or its first bytes came): its end is surely
            // on its way.
            extended = true;
            deadline += timeout_ms;
            left = timeout_ms;
        }
        if (left <= 0 || split.complete) break;
        pollfd p{in_fd_, POLLIN, 0};
        int ready = poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) break;
        if (ready == 0) continue;
        char buf[256];
        ssize_t n = read(in_fd_, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got.append(buf, size_t(n));
        split = SplitTerminalReply(got);
    }
    split = SplitTerminalReply(got);
    // An ESC that nothing followed even in the longer wait was the Esc key,
    // and so are the bytes after the whole reply.
    if (split.open == OpenReply::Start && (split.complete || split.begun == "\x1b")) {
        split.typed += split.begun;
        split.open = OpenReply::None;
    }
    // Keys typed while waiting go back to curses, in order.
    for (size_t i = split.typed.size(); i-- > 0;) ungetch(static_cast<unsigned char>(split.typed[i]));
    if (!split.complete) {
        late_reply_ = true;
        reply_tail_.Open(split.open, split.begun);
        return {};
    }
    return split.replies;
}

// Called on an Esc read while a reply is outstanding: a reply that follows
// at once is read to its end and dropped; anything else is left for the
// program, and the Esc counts as typed.
bool CursesSession::SwallowLateReply() {
    timeout(20);
    wint_t ch = 0;
    int status = get_wch(&ch);
    if (status == ERR) return false;
    if (status == KEY_CODE_YES || (ch != '[' && ch != '_')) {
        if (status == KEY_CODE_YES) ungetch(int(ch));
        else unget_wch(wchar_t(ch));
        return false;
    }
    const bool attributes = ch == '[';
    bool escape = false;
    for (int guard = 0; guard < 4096; ++guard) {
        if (get_wch(&ch) == ERR) break;
        if (attributes) {
            if (ch >= 0x40 && ch <= 0x7E) {
                if (ch == 'c') late_reply_ = false;
                break;
            }
        } else {
            if (escape && ch == '\\') break;
            escape = ch == 27;
        }
    }
    return true;
}

}  // namespace tvk
