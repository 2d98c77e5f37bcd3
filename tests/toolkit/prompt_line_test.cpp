// Row 25: hints, questions and the yes/no confirmation.
#include <gtest/gtest.h>

#include "tests/support/memory/test_platform.h"
#include "toolkit/prompt_line.h"

namespace tvk {
namespace {

// The message starts in column 4 and one blank follows it, so the field stands at its length plus
// 5: 16 + 5 = 21 and 15 + 5 = 20.
TEST(PromptLine, QuestionFieldStandsAfterTheMessage) {
    for (auto [message, column] : {std::pair{"confermi (s/n) :", 21}, std::pair{"scelta lavoro :", 20}}) {
        TestPlatform t("{Enter}");
        int field_column = 0;
        // The column has to be taken during the wait, because the row is blanked once the question
        // is answered.
        t.keyboard.on_wait = [&](size_t) { field_column = t.console.model().col; };
        PromptLine(t.platform, message, 0, kText, 1);
        EXPECT_EQ(field_column, column) << message;
    }
}

TEST(PromptLine, RowIsBlankAfterAnyQuestion) {
    TestPlatform t("7{Enter}");
    auto r = PromptLine(t.platform, "scelta lavoro :", 0, kInteger, 1);
    // An empty result would mean that nothing was asked; the test must stop before r is
    // dereferenced.
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, "7");
    EXPECT_EQ(t.Row(25), std::string(80, ' '));
}

TEST(PromptLine, HintStaysInReverseAndAsksNothing) {
    TestPlatform t("");
    EXPECT_FALSE(PromptLine(t.platform, " <ESC> per uscire ", 1, kText, 3));
    // The 18 characters of the hint, its own outer blanks included, take columns 4 to 21, and the
    // reverse video covers just those.
    EXPECT_EQ(t.Row(25).substr(0, 21), "    <ESC> per uscire ");
    EXPECT_EQ(t.AttrAt(25, 4), kReverse);
    EXPECT_EQ(t.AttrAt(25, 21), kReverse);
    EXPECT_EQ(t.AttrAt(25, 22), kNormal);
}

TEST(PromptLine, EmptyMessageOnlyBlanksTheRow) {
    for (int reverse : {0, 1}) {
        TestPlatform t("");
        // Puts text on the row first, so that the blanking can be seen.
        ShowHint(t.platform, "something");
        EXPECT_FALSE(PromptLine(t.platform, "", reverse, kText, 3));
        EXPECT_EQ(t.Row(25), std::string(80, ' '));
    }
}

TEST(PromptLine, NeverWritesColumn80) {
    TestPlatform t("");
    // The X goes straight into the screen model; it survives only if neither the blanking nor the
    // hint touches that cell.
    t.console.model().Put(25, 80, 'X', kNormal);
    ShowHint(t.platform, std::string(75, 'a'));
    EXPECT_EQ(t.RowBytes(25)[79], 'X');
}

// Only the two answer letters are folded. Another letter comes back as typed, and refusing it is
// left to ConfirmPrompt().
TEST(PromptLine, CapitalSAndNBecomeSmall) {
    for (auto [keys, answer] : {std::pair{"S{Enter}", "s"}, std::pair{"N{Enter}", "n"}, std::pair{"x{Enter}", "x"}}) {
        TestPlatform t(keys);
        EXPECT_EQ(PromptLine(t.platform, "confermi (s/n) :", 0, kText, 1)->text, answer);
    }
}

// The exit key does not matter, only the text: Esc on an empty field is asked again, while "S"
// left with the down arrow counts as yes.
TEST(ConfirmPrompt, AsksUntilSOrN) {
    struct Case {
        const char* keys;
        bool yes;
        int beeps;
    } cases[] = {
        {"s{Enter}", true, 0},
        {"N{Enter}", false, 0},
        {"{Esc}x{Enter}{Enter}S{Down}", true, 3},  // empty (Esc), other letter, empty: beep each
    };
    for (const auto& c : cases) {
        TestPlatform t(c.keys);
        EXPECT_EQ(ConfirmPrompt(t.platform, "confermi (s/n) :"), c.yes) << c.keys;
        EXPECT_EQ(t.Beeps(), c.beeps) << c.keys;
    }
}

// The x is refused with the one beep and the wait goes on until Esc.
TEST(WaitForEnter, ReturnsTheExitCode) {
    TestPlatform t("x{Esc}");
    EXPECT_EQ(WaitForEnter(t.platform, " codice inesistente - premi <RETURN> "), kExitEsc);
    EXPECT_EQ(t.Beeps(), 1);
}

}  // namespace
}  // namespace tvk
