// The question to the terminal about its pictures, through curses on a
// pseudo-terminal: keys typed meanwhile reach the program in order, and a
// reply that comes after the wait is never read as keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/curses/curses_session.h"
#include "platform/devices/terminal_reply.h"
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

// A reply split in two, its first part in time and the rest a second
// later, is taken to its end: none of its bytes reaches the program as keys,
// for the device attributes and for kitty's answer alike.
TEST(TerminalQuery, TheLateTailOfASplitReplyIsNeverAKey) {
    struct Case {
        const char* in_time;
        const char* late;
    };
    for (Case c : {Case{"\x1b[?62;", "4c"}, Case{"\x1b[?6", "2;4c"}, Case{"\x1b[", "?62;4c"},
                   Case{"\x1b_Gi=31;O", "K\x1b\\\x1b[?62;4c"}, Case{"\x1b_G", "i=31;OK\x1b\\\x1b[?62c"},
                   Case{"\x1b_", "Gi=31;OK\x1b\\\x1b[?62c"}}) {
        SCOPED_TRACE(std::string("ESC") + (c.in_time + 1));
        PseudoTerminal pty;
        CursesSession session(pty.out, pty.in, "xterm");
        ASSERT_TRUE(session.ok());
        ASSERT_TRUE(pty.Type(c.in_time));
        EXPECT_EQ(session.AskTerminal(kGraphicsQuery, 30), "");
        ASSERT_TRUE(pty.Type(c.late));
        ASSERT_TRUE(pty.Type("z"));
        EXPECT_EQ(session.Wait(), Char('z'));
        // The tail is over: the same bytes typed now are keys.
        ASSERT_TRUE(pty.Type("4c"));
        EXPECT_EQ(session.Wait(), Char('4'));
        EXPECT_EQ(session.Wait(), Char('c'));
        session.Restore();
    }
}

// A tail that never comes costs at most the bytes a reply could hold: a
// key that cannot be part of it is a key again.  An Esc typed while the
// terminal was asked, with nothing after it, is the Esc key; so is one
// typed after the whole reply.
TEST(TerminalQuery, ATailThatNeverComesGivesTheKeysBack) {
    struct Case {
        const char* in_time;
        std::string typed;
        std::vector<Key> keys;
    };
    const Case cases[] = {
        {"\x1b[?62;", "x1", {Char('x'), Char('1')}},
        {"\x1b", "", {Char(kEsc)}},
        {"\x1b[?62c\x1b", "", {Char(kEsc)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("ESC") + (c.in_time + 1));
        PseudoTerminal pty;
        CursesSession session(pty.out, pty.in, "xterm");
        ASSERT_TRUE(session.ok());
        ASSERT_TRUE(pty.Type(c.in_time));
        session.AskTerminal(kGraphicsQuery, 30);
        ASSERT_TRUE(pty.Type(c.typed));
        for (const Key& k : c.keys) EXPECT_EQ(session.Wait(), k);
        session.Restore();
    }
}

}  // namespace
}  // namespace tvk
