/*
 * Draws the main menu once, then asks for one digit until it gets a valid one. Choice 0 clears the
 * screen and ends with status 0, while 1 to 3 index the program table and hand control over.
 * Refused answers beep and ask again without redrawing.
 */
#include "programs/tvkmenu/tvkmenu.h"

#include "toolkit/number_format.h"
#include "toolkit/prompt_line.h"
#include "toolkit/screen_frame.h"

namespace tvk {

namespace {

struct MenuLine {
    int row;
    const char* text;
};

constexpr MenuLine kMenu[] = {
    {10, "ARCHIVIO ALTOPARLANTI..............1"},
    {12, "PROGETTO CASSA CHIUSA..............2"},
    {14, "PROGETTO CASSA REFLEX..............3"},
    {16, "FINE LAVORO........................0"},
};

// Indexed by the typed digit; entry 0 is empty because choice 0 returns before the lookup.
constexpr const char* kPrograms[] = {"", "TVKARCH", "TVKCLOSE", "TVKREFLX"};

void DrawMenu(Console& con) {
    ScreenFrame frame(con, FrameStyle{});
    frame.DrawFrame();
    // Corners at columns 18 and 61 leave room for exactly 42 line characters between them.
    std::string top(1, char(218)), bottom(1, char(192));
    top.append(42, char(196));
    bottom.append(42, char(196));
    top += char(191);
    bottom += char(217);
    con.PrintAt(8, 18, top);
    for (int r = 9; r <= 17; ++r) con.PrintAt(r, 61, std::string(1, char(179)));
    for (int r = 9; r <= 17; ++r) con.PrintAt(r, 18, std::string(1, char(179)));
    con.PrintAt(18, 18, bottom);
    for (const MenuLine& m : kMenu) con.PrintAt(m.row, 22, m.text);
}

}  // namespace

int RunTvkmenu(Platform& p) {
    Console& con = p.console;
    DrawMenu(con);
    for (;;) {
        EditResult answer = *PromptLine(p, "scelta lavoro :", 0, kInteger, 1);
        // Tested before the conversion, so that a bare Enter is not taken for choice 0.
        if (answer.text.empty()) {
            con.Beep();
            continue;
        }
        int choice = int(Val(answer.text));
        if (choice == 0) {
            con.Cls();
            con.Present();
            return 0;
        }
        if (choice < 0 || choice > 3) {
            con.Beep();
            continue;
        }
        con.Cls();
        HandOverOrEnd(p.start, kPrograms[choice]);
    }
}

}  // namespace tvk
