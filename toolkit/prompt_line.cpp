#include "toolkit/prompt_line.h"

namespace tvk {

namespace {

void BlankRow25(Console& con) {
    con.ShowCursor(false);
    con.SetAttr(kNormal);
    con.PrintAt(25, 1, std::string(79, ' '));
}

}  // namespace

std::optional<EditResult> PromptLine(Platform& p, std::string_view message, int reverse, int kind, int width) {
    Console& con = p.console;
    BlankRow25(con);
    con.ShowCursor(false);
    con.SetAttr(reverse == 1 ? kReverse : kNormal);
    con.PrintAt(25, 4, message);
    con.SetAttr(kNormal);
    if (reverse == 1 || message.empty()) return std::nullopt;
    EditResult r = EditField(p, 25, int(message.size()) + 5, width, kind, "");
    if (r.text == "S") r.text = "s";
    if (r.text == "N") r.text = "n";
    BlankRow25(con);
    return r;
}

int WaitForEnter(Platform& p, std::string_view message) {
    auto r = PromptLine(p, message, 0, 0, 0);
    return r ? r->exit : kExitEnter;
}

bool ConfirmPrompt(Platform& p, std::string_view message) {
    for (;;) {
        EditResult r = *PromptLine(p, message, 0, 0, 1);
        if (r.text == "s") return true;
        if (r.text == "n") return false;
        p.console.Beep();
    }
}

}  // namespace tvk
