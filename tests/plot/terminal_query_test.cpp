// The question to the terminal about its pictures, through curses on a
// pseudo-terminal: keys typed meanwhile reach the program in order, and a
// reply that comes after the wait is never read as keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/terminal/curses_session.h"
#include "platform/terminal/terminal_reply.h"
#include "tests/support/pseudo_terminal.h"

namespace tvk {
namespace {

TEST(TerminalQuery, TypedKeysArriveInOrderAndALateReplyIsDropped) {
    PseudoTerminal pty;
    CursesSession session(pty.out, pty.in, "xterm");
    ASSERT_TRUE(session.ok());

    // The answer, with a key typed before and after it.
    ASSERT_TRUE(pty.Type("a\x1b[?63;1;4c" "b"));
    EXPECT_EQ(session.AskTerminal(kGraphicsQuery, 250), "\x1b[?63;1;4c");
    EXPECT_NE(pty.Written().find(kGraphicsQuery), std::string::npos);
    EXPECT_EQ(session.Wait(), Char('a'));
    EXPECT_EQ(session.Wait(), Char('b'));

    // No answer in time: nothing learnt; the answer that comes later, kitty's
    // and the attributes, is dropped, and Esc typed afterwards is a key.
    EXPECT_EQ(session.AskTerminal(kGraphicsQuery, 50), "");
    ASSERT_TRUE(pty.Type("\x1b_Gi=31;OK\x1b\\" "\x1b[?62;4c" "z"));
    EXPECT_EQ(session.Wait(), Char('z'));
    ASSERT_TRUE(pty.Type("\x1b"));
    EXPECT_EQ(session.Wait(), Char(kEsc));
    session.Restore();
}

}  // namespace
}  // namespace tvk
