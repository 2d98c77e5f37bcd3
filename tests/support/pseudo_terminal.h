// A pseudo-terminal of 80x25 for a curses session under test: the session
// draws on and reads from its near end; the test types on the far end and
// reads back what was drawn.  Link with util (openpty).
#pragma once
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace tvk {

struct PseudoTerminal {
    int master = -1, slave = -1;
    FILE* out = nullptr;  // the session's output
    FILE* in = nullptr;   // the session's keys
    PseudoTerminal() {
        struct winsize ws {};
        ws.ws_row = 25;
        ws.ws_col = 80;
        openpty(&master, &slave, nullptr, nullptr, &ws);
        fcntl(master, F_SETFL, O_NONBLOCK);
        out = fdopen(slave, "w");
        in = fdopen(dup(slave), "r");
    }
    ~PseudoTerminal() {
        fclose(out);
        fclose(in);
        close(master);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // Types `bytes` as the keyboard would; false when they did not all go.
    bool Type(const std::string& bytes) { return write(master, bytes.data(), bytes.size()) == ssize_t(bytes.size()); }
    // Everything drawn since the last read.
    std::string Written() {
        std::string all;
        char buf[4096];
        for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;) all.append(buf, size_t(n));
        return all;
    }
    // How many bytes were drawn since the last read, without keeping them.
    size_t Drain() {
        size_t total = 0;
        char buf[8192];
        for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;) total += size_t(n);
        return total;
    }
};

}  // namespace tvk
