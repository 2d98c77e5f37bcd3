/*
 * Draws one fixed screen, waits for a key, clears the screen and hands over to TVKMENU, returning
 * what that call gives.
 */
#include "programs/tarvek/tarvek.h"

#include "toolkit/screen_frame.h"

namespace tvk {

namespace {

struct TextLine {
    int row, column;
    const char* text;
};

constexpr TextLine kLines[] = {
    {12, 25, "TARVEK ASSISTE IL RILEVAMENTO"},
    {13, 23, "DEI PARAMETRI DI UN ALTOPARLANTE E"},
    {14, 22, "IL PROGETTO DI CASSE CHIUSE O REFLEX"},
    {16, 15, "NOTIZIE PER L'USO SUI NUMERI 33,34,35,36,37,39,40"},
};

}  // namespace

int RunTarvek(Platform& p) {
    Console& con = p.console;
    ScreenFrame frame(con, FrameStyle{});
    frame.DrawFrame();
    // Reverse video is for the name alone; the attribute stays in force until it is set back.
    con.SetAttr(kReverse);
    con.PrintAt(6, 32, " LUMAREX ");
    con.SetAttr(kNormal);
    con.PrintAt(8, 14, kTarvekSubtitle);
    for (const TextLine& l : kLines) con.PrintAt(l.row, l.column, l.text);
    frame.DrawSeparator(18);
    con.Beep();
    // Hidden before the wait, so no cursor blinks after the prompt.
    con.ShowCursor(false);
    con.PrintAt(21, 25, " premi un tasto per continuare");
    p.WaitKey();
    con.Cls();
    HandOverOrEnd(p.start, "TVKMENU");
}

}  // namespace tvk
