// What the terminal is sent for the text screen, on a pseudo-terminal of
// type xterm-256color: the colours and the cursor place are kept between
// presents, so a key typed in a field costs its cell alone, and they are set
// again whenever something else may have changed them.
#include <gtest/gtest.h>

#include <string>

#include "platform/curses/curses_session.h"
#include "tests/support/pseudo_terminal.h"

namespace tvk {
namespace {

// Colours are always set whole, from the reset of every attribute.
constexpr std::string_view kWhiteOnBlack = "\x1b(B\x1b[m\x1b[37m\x1b[40m";
constexpr std::string_view kBlackOnWhite = "\x1b(B\x1b[m\x1b[30m\x1b[47m";

struct FieldScreen {
    explicit FieldScreen(const char* type = "xterm-256color") : session(pty.out, pty.in, type) {
        CursesSession::SelectUtf8Locale();
        console.Cls();
        console.PrintAt(1, 1, "CARICAMENTO");
        console.SetAttr(kReverse);
        console.PrintAt(10, 40, "      ");
        console.ShowCursor(true);
        console.Locate(10, 40);
    }
    ~FieldScreen() { session.Restore(); }
    // Types `ch` into the field at the cursor, as the field editor does.
    std::string Type(char ch) {
        console.SetAttr(kReverse);
        console.Print(std::string(1, ch));
        console.Present();
        return pty.Written();
    }
    std::string Backspace() {
        console.Locate(10, console.model().col - 1);
        console.Print(" ");
        console.Locate(10, console.model().col - 1);
        console.Present();
        return pty.Written();
    }
    PseudoTerminal pty;
    CursesSession session;
    Console console{session};
};

TEST(TerminalBytes, AKeyInAFieldCostsItsCellAlone) {
    FieldScreen s;
    ASSERT_TRUE(s.session.ok());
    s.console.Present();
    const std::string first = s.pty.Written();
    // The first screen is cleared white on black, colours set explicitly.
    const size_t clear = first.rfind("\x1b[H\x1b[2J");  // the writer's, after curses' own
    ASSERT_NE(clear, std::string::npos);
    EXPECT_NE(first.rfind(kWhiteOnBlack, clear), std::string::npos);

    // The field's colours once (the screen ended in others), then each digit
    // is its byte alone: the cursor already stands after the last one.
    EXPECT_EQ(s.Type('1'), std::string(kBlackOnWhite) + "1");
    EXPECT_EQ(s.Type('2'), "2");
    EXPECT_EQ(s.Backspace(), "\b \b");
    EXPECT_EQ(s.Type('3'), "3");
    // Nothing changed, nothing sent; a beep is the bell alone.
    s.console.Present();
    EXPECT_EQ(s.pty.Written(), "");
    s.console.Beep();
    EXPECT_EQ(s.pty.Written(), "\a");
    // A cell elsewhere in other colours: its place and its colours.
    s.console.SetAttr(kNormal);
    s.console.PrintAt(12, 1, "x");
    s.console.Locate(10, 42);
    s.console.Present();
    EXPECT_EQ(s.pty.Written(), "\x1b[12;1H" + std::string(kWhiteOnBlack) + "x\x1b[10;42H");
}

// A terminal without colours shows the field in reverse, with the strings
// of its own description carried out (its padding marks never written).
TEST(TerminalBytes, ATerminalWithoutColoursGetsItsOwnStrings) {
    FieldScreen s("vt100");
    ASSERT_TRUE(s.session.ok());
    s.console.Present();
    const std::string first = s.pty.Written();
    EXPECT_EQ(first.find("$<"), std::string::npos);
    EXPECT_NE(first.find("CARICAMENTO"), std::string::npos);
    EXPECT_NE(first.find("\x1b[7m"), std::string::npos);
    EXPECT_EQ(s.Type('1'), "\x1b[m\x0f\x1b[7m1");
    EXPECT_EQ(s.Type('2'), "2");
}

// Bytes written past the screen (a picture, a question to the terminal) or
// a return from another program leave the colours and the place unknown:
// the next cell sets both again.
TEST(TerminalBytes, ColoursAndPlaceAreSetAgainAfterOtherOutput) {
    FieldScreen s;
    ASSERT_TRUE(s.session.ok());
    s.console.Present();
    s.pty.Written();
    s.session.WriteRaw("\x1b[0;37;40m\x1b[H\x1b[0m");
    s.pty.Written();
    EXPECT_EQ(s.Type('1'), "\x1b[10;40H" + std::string(kBlackOnWhite) + "1");

    s.session.Restore();
    s.session.Resume();
    s.console.Present();
    const std::string again = s.pty.Written();
    EXPECT_NE(again.find("CARICAMENTO"), std::string::npos) << "the whole screen again";
    EXPECT_NE(again.find(std::string(kBlackOnWhite) + "1"), std::string::npos);
}

}  // namespace
}  // namespace tvk
