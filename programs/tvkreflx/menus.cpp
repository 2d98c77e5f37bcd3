/*
 * Holds the three menus of the reflex designer as constant tables and serves them with one drawing
 * and one asking function. The answer is a plain number, which the caller matches to its own
 * choices, so the digit at the end of each line is part of the contract.
 */
#include "programs/tvkreflx/menus.h"

#include <array>

#include "toolkit/field_editor.h"
#include "toolkit/number_format.h"

namespace tvk {

namespace {

constexpr std::array<MenuLine, 5> kAlignmentLines{{
    {5, 28, "RISPOSTA QB3...........1"},
    {6, 28, "RISPOSTA B4............2"},
    {7, 28, "RISPOSTA C4............3"},
    {8, 28, "VARIANTI REFLEX........4"},
    {9, 28, "DATI PRELIMINARI.......5"},
}};

constexpr std::array<MenuLine, 6> kVariantsLines{{
    {5, 26, "DIVERSO SET QL,FB,VB,DT....1"},
    {6, 26, "SCELTA CASSA...............2"},
    {7, 26, "VARIAZIONE MS..............3"},
    {8, 26, "SCELTA STAMPA/GRAFICO......4"},
    {9, 26, "VEDI GRAFICO...............5"},
    {10, 26, "PROGETTO STANDARD..........6"},
}};

constexpr std::array<MenuLine, 7> kGraphLines{{
    {4, 22, "GRAFICO RISPOSTA REFLEX............1"},
    {5, 22, "GRAFICO RISP. ED ESCURS. REFLEX....2"},
    {6, 22, "GRAFICO RISPOSTA REFLEX E CHIUSA...3"},
    {7, 22, "GRAFICO QUATTRO CURVE RFX/CHIUSA...4"},
    {8, 22, "STAMPA DATI CASSA SU VIDEO.........5"},
    {9, 22, "STAMPA DATI CASSA SU STAMPANTE.....6"},
    {10, 22, "VARIANTI REFLEX....................7"},
}};

constexpr std::string_view kChoiceLabel = "scelta  : ";
// The label is ten characters long, so the field at column 43 follows it directly.
constexpr int kChoiceLabelColumn = 33, kChoiceFieldColumn = 43;

}  // namespace

// The menus only refer to their line tables, which live as long as the program. The last digit
// must agree with the number of lines.
const Menu kAlignmentMenu{reflex_titles::kAlignmentMenu, kAlignmentLines, 11, 12, '5'};
const Menu kVariantsMenu{reflex_titles::kVariantsMenu, kVariantsLines, 12, 13, '6'};
const Menu kGraphMenu{reflex_titles::kGraphMenu, kGraphLines, 12, 13, '7'};

void DrawMenu(ReflexDesign& w, const Menu& menu) {
    DrawFrameTitled(w, menu.title);
    Console& con = w.p.console;
    con.SetAttr(kNormal);
    for (const MenuLine& l : menu.lines) con.PrintAt(l.row, l.column, l.text);
    con.PrintAt(menu.choice_row, kChoiceLabelColumn, kChoiceLabel);
    w.frame.DrawSeparator(menu.separator_row);
}

int AskMenuChoice(ReflexDesign& w, const Menu& menu) {
    for (;;) {
        const EditResult r = EditField(w.p, menu.choice_row, kChoiceFieldColumn, 1, kDecimal, "");
        const std::string last(1, menu.last_choice);
        // With a field of one character, comparing text is enough: "0", a point and a sign sort
        // below "1", and "8" lies above a last choice of "7". Conversion happens only after this
        // test.
        if (!r.text.empty() && r.text >= "1" && r.text <= last) return int(Val(r.text));
        w.p.console.Beep();
    }
}

}  // namespace tvk
