/*
 * Writes messages on row 25 and reads the answers typed after them. ShowMessage blanks the row
 * before it writes, and Ask opens the field and blanks the row again once the answer is in. A
 * reverse hint skips Ask, so it stays on the row until something else is written there.
 */
#include "toolkit/prompt_line.h"

namespace tvk {

namespace {

void BlankRow25(Console& con) {
    con.ShowCursor(false);
    con.SetAttr(kNormal);
    con.PrintAt(25, 1, std::string(79, ' '));
}

void ShowMessage(Console& con, std::string_view message, int reverse) {
    BlankRow25(con);
    con.ShowCursor(false);
    con.SetAttr(reverse == 1 ? kReverse : kNormal);
    con.PrintAt(25, 4, message);
    con.SetAttr(kNormal);
}

// The question: the field after the message, the answer's S and N made
// small, and the row blank again.
EditResult Ask(Platform& p, std::string_view message, int kind, int width) {
    // A message of 10 characters fills columns 4 to 13 and its field opens at 15, one blank after
    // it.
    EditResult r = EditField(p, 25, int(message.size()) + 5, width, kind, "");
    if (r.text == "S") r.text = "s";
    if (r.text == "N") r.text = "n";
    BlankRow25(p.console);
    return r;
}

}  // namespace

std::optional<EditResult> PromptLine(Platform& p, std::string_view message, int reverse, int kind, int width) {
    ShowMessage(p.console, message, reverse);
    if (reverse == 1 || message.empty()) return std::nullopt;
    return Ask(p, message, kind, width);
}

int WaitForEnter(Platform& p, std::string_view message) {
    ShowMessage(p.console, message, 0);
    // An empty message only blanks the row and counts as Enter, without waiting.
    return message.empty() ? kExitEnter : Ask(p, message, kText, 0).exit;
}

bool ConfirmPrompt(Platform& p, std::string_view message) {
    for (;;) {
        // Written again on each round, since Ask has blanked the row.
        ShowMessage(p.console, message, 0);
        EditResult r = Ask(p, message, kText, 1);
        if (r.text == "s") return true;
        if (r.text == "n") return false;
        p.console.Beep();
    }
}

}  // namespace tvk
