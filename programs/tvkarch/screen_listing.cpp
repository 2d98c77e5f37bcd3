// The listing on screen: codes and models in a table of three columns,
// 27 entries a page.
#include "programs/tvkarch/current_record.h"
#include "programs/tvkarch/listing.h"
#include "programs/tvkarch/places.h"
#include "toolkit/number_format.h"
#include "toolkit/prompt_line.h"

namespace tvk {

namespace {

constexpr int kFirstRow = 7, kLastRow = 23;
constexpr int kFirstColumn = 2, kLastColumn = 54, kColumnStep = 26;

// Three blank columns between the vertical lines at columns 27 and 53.
std::string TableRow() {
    const std::string blanks(25, ' ');
    return blanks + char(179) + blanks + char(179) + blanks;
}

void DrawTable(Arch& a) {
    Console& con = a.p.console;
    a.frame.DrawFrame();
    con.SetAttr(kReverse);
    con.PrintAt(5, 29, " MODELLI DISPONIBILI ");
    con.SetAttr(kNormal);
    const std::string run(25, char(196));
    con.PrintAt(6, 1, char(195) + run + char(194) + run + char(194) + run + char(180));
    for (int row = kFirstRow; row <= kLastRow; ++row) con.PrintAt(row, 2, TableRow());
    con.PrintAt(24, 27, std::string(1, char(193)));
    con.PrintAt(24, 53, std::string(1, char(193)));
}

// The prompt waits until one of its keys: true for Esc, false for Enter
// (when Enter is accepted); other keys beep.
bool EscOrEnter(Arch& a, std::string_view message, bool enter_goes_on) {
    for (;;) {
        const int exit = WaitForEnter(a.p, message);
        if (exit == kExitEsc) return true;
        if (exit == kExitEnter && enter_goes_on) return false;
        a.p.console.Beep();
    }
}

}  // namespace

void ScreenListing(Arch& a, ListingSelection& s) {
    Console& con = a.p.console;
    DrawTable(a);
    for (;;) {  // one screen page
        int row = kFirstRow, column = kFirstColumn;
        bool page_full = false;
        while (!page_full) {
            const RecordRead got = ReadCurrent(a, s.from, arch_places::kListRead);
            if (got.at_end) {
                EscOrEnter(a, " <ESC> esce     ", false);
                return;
            }
            if (Listed(got, s.key)) {
                con.SetAttr(kNormal);
                con.PrintAt(row, column, Using("###", float(a.d.code)));
                con.PrintAt(row, column + 5, ModelText(a.d));
                column += kColumnStep;
            }
            ++s.from;
            if (s.to < s.from) {
                EscOrEnter(a, " <ESC> esce     ", false);
                return;
            }
            if (column > kLastColumn) {
                column = kFirstColumn;
                row += 2;
            }
            page_full = row > kLastRow;
        }
        if (EscOrEnter(a, " <ESC> esce     <RETURN> prosegue     ", true)) return;
        con.SetAttr(kNormal);
        for (int r = kFirstRow; r <= kLastRow; ++r) con.PrintAt(r, 2, TableRow());
    }
}

}  // namespace tvk
