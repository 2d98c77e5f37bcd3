// The question to the terminal about its pictures, through curses on a
// pseudo-terminal: keys typed meanwhile reach the program in order, and a
// reply that comes after the wait is never read as keys.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/terminal/curses_session.h"
#include "platform/terminal/terminal_reply.h"

namespace tvk {
namespace {

// A pseudo-terminal of 80x25; the test types on its far end.
struct Pty {
    int master = -1, slave = -1;
    FILE* out = nullptr;
    FILE* in = nullptr;
    Pty() {
        struct winsize ws {};
        ws.ws_row = 25;
        ws.ws_col = 80;
        openpty(&master, &slave, nullptr, nullptr, &ws);
        fcntl(master, F_SETFL, O_NONBLOCK);
        out = fdopen(slave, "w");
        in = fdopen(dup(slave), "r");
    }
    ~Pty() {
        fclose(out);
        fclose(in);
        close(master);
    }
    void Type(const std::string& bytes) { ASSERT_EQ(write(master, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
    std::string Written() {
        std::string all;
        char buf[4096];
        for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;) all.append(buf, size_t(n));
        return all;
    }
};

TEST(TerminalQuery, TypedKeysArriveInOrderAndALateReplyIsDropped) {
    Pty pty;
    CursesSession session(pty.out, pty.in, "xterm");
    ASSERT_TRUE(session.ok());

    // The answer, with a key typed before and after it.
    pty.Type("a\x1b[?63;1;4c" "b");
    EXPECT_EQ(session.AskTerminal(kGraphicsQuery, 250), "\x1b[?63;1;4c");
    EXPECT_NE(pty.Written().find(kGraphicsQuery), std::string::npos);
    EXPECT_EQ(session.Wait(), Char('a'));
    EXPECT_EQ(session.Wait(), Char('b'));

    // No answer in time: nothing learnt; the answer that comes later, kitty's
    // and the attributes, is dropped, and Esc typed afterwards is a key.
    EXPECT_EQ(session.AskTerminal(kGraphicsQuery, 50), "");
    pty.Type("\x1b_Gi=31;OK\x1b\\" "\x1b[?62;4c" "z");
    EXPECT_EQ(session.Wait(), Char('z'));
    pty.Type("\x1b");
    EXPECT_EQ(session.Wait(), Char(kEsc));
    session.Restore();
}

}  // namespace
}  // namespace tvk
