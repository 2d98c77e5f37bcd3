// The main menu with its five jobs and the insertion sub-menu.
#include "programs/tvkarch/jobs.h"
#include "toolkit/number_format.h"
#include "toolkit/prompt_line.h"

namespace tvk {

namespace {

struct MenuLine {
    int row;
    std::string_view text;
};

constexpr MenuLine kMainLines[] = {
    {8, "CARICAMENTO......1"},
    {10, "VARIAZIONE.......2"},
    {12, "CANCELLAZIONE....3"},
    {14, "STAMPA...........4"},
    {16, "FINE LAVORO......0"},
};

constexpr MenuLine kOptionLines[] = {
    {19, "VALORI MISURATI AL BANCO...........1"},
    {21, "VALORI RILEVATI DAL DATA-SHEET.....2"},
};

// A single-line box: the top and bottom lines, then the right side and, in
// a second pass, the left side.
std::string BoxLine(char first, int inner, char last) {
    std::string line(size_t(inner) + 2, char(196));
    line.front() = first;
    line.back() = last;
    return line;
}

void DrawBox(Console& con, int top, int bottom, int left, int right) {
    const int inner = right - left - 1;
    con.SetAttr(kNormal);
    con.PrintAt(top, left, BoxLine(char(218), inner, char(191)));
    for (int r = top + 1; r < bottom; ++r) con.PrintAt(r, right, std::string(1, char(179)));
    for (int r = top + 1; r < bottom; ++r) con.PrintAt(r, left, std::string(1, char(179)));
    con.PrintAt(bottom, left, BoxLine(char(192), inner, char(217)));
}

// Asks until the one-character answer is among `accepted`; returns it.
char AskChoice(Arch& a, std::string_view message, std::string_view accepted) {
    for (;;) {
        EditResult r = *PromptLine(a.p, message, 0, kText, 1);
        if (r.text.size() == 1 && accepted.find(r.text[0]) != std::string_view::npos) return r.text[0];
        a.p.console.Beep();
    }
}

}  // namespace

void ChooseJob(Arch& a) {
    Console& con = a.p.console;
    a.d.code = 0;
    a.frame.title = kTitleMenu;
    a.frame.DrawFrame();
    DrawBox(con, 7, 17, 27, 52);
    for (const MenuLine& m : kMainLines) con.PrintAt(m.row, 31, m.text);

    a.job = AskChoice(a, "scelta lavoro :", "01234") - '0';
    if (a.job != kJobInsert) return;

    DrawBox(con, 18, 22, 18, 61);
    for (const MenuLine& m : kOptionLines) con.PrintAt(m.row, 22, m.text);
    // The job as a number, then the question for the option at column 72.
    const std::string question = "scelta lavoro : " + NumText(float(a.job)) + std::string(40, ' ') + "opzioni :";
    a.option = AskChoice(a, question, "12") - '0';
}

}  // namespace tvk
