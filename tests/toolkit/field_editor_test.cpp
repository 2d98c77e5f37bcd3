// The field editor, key by key, read back from the screen.
#include <gtest/gtest.h>

#include "tests/support/memory/test_platform.h"
#include "toolkit/field_editor.h"

namespace tvk {
namespace {

// One edit session: the field's setup, the keys typed, and what must come back.
struct EditCase {
    const char* name;
    int width, kind;
    // A std::string and not a C string, so that a case can carry embedded NULs: "AB" followed by
    // three NULs needs its length of 5 given.
    std::string initial;
    const char* keys;
    const char* text;  // returned text
    // How the field was left: 0 for Enter, 1 for up, 2 for down, 9 for Esc.
    int exit;
    int beeps;
};

// An untouched value is replaced by the first character typed, but that character is still checked
// against the old text: "." is refused on "12.5", while "3." is taken because the 3 has already
// cleared the old point. After a cursor move typing overwrites instead, so Right and 7 turn "12.5"
// into "17.5". A full field refuses even Esc: with width 3, "1234{Esc}x{Enter}" beeps for the 4,
// the Esc and the x.
TEST(FieldEditor, KeyRules) {
    const EditCase cases[] = {
        {"enter keeps the value", 6, kDecimal, "12.5", "{Enter}", "12.5", 0, 0},
        {"first key replaces the value", 6, kDecimal, "12.5", "3.{Enter}", "3.", 0, 0},
        {"point refused when the text holds one", 6, kDecimal, "12.5", ".{Enter}", "12.5", 0, 1},
        {"left refused at position 1", 6, kDecimal, "12.5", "{Left}{Enter}", "12.5", 0, 1},
        {"overwrite after a move", 6, kDecimal, "12.5", "{Right}7{Enter}", "17.5", 0, 0},
        {"backspace on untouched value appends", 6, kInteger, "125", "{Bksp}9{Enter}", "129", 0, 0},
        {"backspace removes the last character", 6, kDecimal, "12.5", "{Right}{Bksp}{Enter}", "12.", 0, 0},
        {"full integer field refuses all but enter and backspace", 3, kInteger, "", "123{Enter}", "123", 0, 0},
        {"full field refuses esc", 3, kInteger, "", "1234{Esc}x{Enter}", "123", 0, 3},
        {"point refused in integer", 3, kInteger, "", "1.{Enter}", "1", 0, 1},
        {"sign only at position 1", 4, kInteger, "", "-1-{Enter}", "-1", 0, 1},
        {"plus at position 1", 4, kDecimal, "", "+.5{Enter}", "+.5", 0, 0},
        {"text kind takes any printable", 5, kText, "", "a.-Z{Enter}", "a.-Z", 0, 0},
        {"control character refused", 5, kText, "", "a{#9}{Enter}", "a", 0, 1},
        {"up arrow exit", 5, kText, "ab", "{Up}", "ab", 1, 0},
        {"down arrow exit", 5, kText, "ab", "{Down}", "ab", 2, 0},
        {"esc exit keeps the edit", 5, kText, "ab", "c{Esc}", "c", 9, 0},
        {"unknown extended key refused", 5, kText, "ab", "{F1}{Home}{Enter}", "ab", 0, 2},
        {"width 0: enter", 0, kText, "", "{Enter}", "", 0, 0},
        {"width 0: esc", 0, kText, "", "{Esc}", "", 9, 0},
        {"width 0: arrows", 0, kText, "", "{Down}", "", 2, 0},
        {"width 0: other keys beep, backspace does nothing", 0, kText, "", "x{Bksp}{Left}{Enter}", "", 0, 2},
        {"longer than the width is cut", 3, kText, "abcdef", "{Enter}", "abc", 0, 0},
        {"trailing blanks removed", 20, kText, "ABC                 ", "{Enter}", "ABC", 0, 0},
        {"trailing NULs removed", 20, kText, std::string("AB\0\0\0", 5), "{Enter}", "AB", 0, 0},
        {"leading blank of a number dropped", 6, kDecimal, " 12.5", "{Enter}", "12.5", 0, 0},
        {"insert in a full field beeps", 3, kInteger, "123", "{Ins}{Enter}", "123", 0, 1},
        {"insert makes room", 4, kText, "ab", "{Ins}x{Enter}", "xab", 0, 0},
        {"delete after the end beeps but counts as a move", 6, kInteger, "12", "{Right}{Right}{Del}{Left}{Left}9{Enter}",
         "92", 0, 1},
        {"delete removes under the cursor", 6, kInteger, "123", "{Right}{Del}{Enter}", "13", 0, 0},
        {"right refused past the text", 6, kInteger, "1", "{Right}{Right}{Enter}", "1", 0, 1},
        {"backspace on empty text resets", 6, kInteger, "1", "{Bksp}{Bksp}5{Enter}", "5", 0, 0},
    };
    for (const auto& c : cases) {
        TestPlatform t(c.keys);
        // Row 10 and column 20 are arbitrary here; only the returned text, the exit and the beeps
        // are compared.
        EditResult r = EditField(t.platform, 10, 20, c.width, c.kind, c.initial);
        EXPECT_EQ(r.text, c.text) << c.name;
        EXPECT_EQ(r.exit, c.exit) << c.name;
        EXPECT_EQ(t.Beeps(), c.beeps) << c.name;
        // All keys must have been used: an edit that ended on an earlier key could return the
        // right text and still leave some behind.
        EXPECT_EQ(t.keyboard.Remaining(), 0u) << c.name;
    }
}

TEST(FieldEditor, ShowsTheFinalTextInNormalVideoWithBlanks) {
    TestPlatform t("{Enter}");
    EditField(t.platform, 10, 20, 6, kDecimal, "12.5");
    // Offset 19 is column 20. The field covers columns 20 to 25, so the seventh character read is
    // the cell just after it.
    EXPECT_EQ(t.Row(10).substr(19, 7), "12.5   ");
    // Checks the whole width, including the two cells after "12.5" that held no text.
    for (int c = 20; c < 26; ++c) EXPECT_EQ(t.AttrAt(10, c), kNormal);
    EXPECT_FALSE(t.console.model().cursor_visible);
}

// The hook runs before a key is read, so three keys give three pictures: the empty field, then one
// after each digit. The last is taken while the editor waits for Enter.
TEST(FieldEditor, EditsInBrightWithUnderscoresAndTheCursorAfterTheText) {
    TestPlatform t("12{Enter}");
    std::vector<std::string> rows;
    std::vector<int> cursor;
    t.keyboard.on_wait = [&](size_t) {
        // Exactly the six cells of the field, so the underscores shrink as the digits come in.
        rows.push_back(t.Row(10).substr(19, 6));
        cursor.push_back(t.console.model().col);
    };
    EditField(t.platform, 10, 20, 6, kInteger, "");
    EXPECT_EQ(rows, (std::vector<std::string>{"______", "1_____", "12____"}));
    EXPECT_EQ(cursor, (std::vector<int>{20, 21, 22}));
    EXPECT_EQ(t.AttrAt(10, 20), kNormal);  // after the finish
}

// Enter is the only key, so the hook sees the field just as it was first shown, before any edit.
// At the end the text is cut to "abc", and the fourth character read, outside the field, must be
// blank.
TEST(FieldEditor, TooLongTextShownOnceInReverse) {
    TestPlatform t("{Enter}");
    uint8_t attr_while_editing = 0;
    t.keyboard.on_wait = [&](size_t) { attr_while_editing = t.AttrAt(10, 20); };
    EditField(t.platform, 10, 20, 3, kText, "abcdef");
    EXPECT_EQ(attr_while_editing, kReverse);
    EXPECT_EQ(t.Row(10).substr(19, 4), "abc ");
}

// Eight letters for four cells: "abcd" fills the field and the rest is refused. Comparing the
// whole row, 19 + 4 + 57 = 80 columns, would show a letter written on either side.
TEST(FieldEditor, WritesOnlyInsideTheField) {
    TestPlatform t("abcdefgh{Enter}");
    EditField(t.platform, 10, 20, 4, kText, "");
    EXPECT_EQ(t.Row(10), std::string(19, ' ') + "abcd" + std::string(57, ' '));
}

}  // namespace
}  // namespace tvk
