// The layouts of the bench-measurement and data-sheet forms.
#include <algorithm>
#include <string>

#include "programs/tvkarch/form_fields.h"
#include "screens/driver_labels.h"
#include "toolkit/number_format.h"

namespace tvk {

namespace {

// A label and the field written after it; a row without a label is a
// separator.
struct FormRow {
    int row;
    int column;
    std::string_view label;
    const FormField* field;
};

constexpr FormRow kBenchRows[] = {
    {5, 0, "", nullptr},
    {6, 3, "RESIST. BOB. MOBILE   (ohm)  RE = ", &bench::RE},
    {7, 3, "FREQ. RISON. ALTOP.    (Hz)  FS = ", &bench::FS},
    {8, 3, "IMPED. ALLA RIS.      (ohm)  ZM = ", &bench::ZM},
    {8, 60, "Z(1/2) =", &bench::Z12},
    {9, 3, "FREQUENZA F1           (Hz)  F1 = ", &bench::F1},
    {10, 3, "FREQUENZA F2           (Hz)  F2 = ", &bench::F2},
    {11, 0, "", nullptr},
    {12, 3, "FATT. DI MERITO MECC.       QMS = ", &bench::QMS},
    {13, 3, "FATT. DI MERITO ELET.       QES = ", &bench::QES},
    {14, 3, "FATT. DI MERITO  TOT.       QTS = ", &bench::QTS},
    {15, 0, "", nullptr},
    {16, 3, "MASSA AGGIUNTA          (g)  MA = ", &bench::MA},
    {17, 3, "RIS. CON MASSA AGG.    (Hz)  FM = ", &bench::FM},
    {18, 3, "CEDEVOLEZZA SOSP.    (mm/N) CMS = ", &bench::CMS},
    {19, 3, "MASSA MOBILE            (g)  MS = ", &bench::MS},
    {20, 3, "FATTORE DI FORZA     (Wb/m)  BL = ", &bench::BL},
    {21, 3, "DIAMETRO EQUIVALENTE   (mm)  DE = ", &bench::DE},
    {22, 3, "LIV. CON 2.83 V/1M     (dB spl) = ", &bench::SPL},
};

constexpr FormRow kSheetRows[] = {
    {5, 2, "DIAMETRO EQUIV.      (mm)  DE = ", &sheet::DE},
    {6, 2, "FREQ. RISON. ALTOP.  (Hz)  FS = ", &sheet::FS},
    {7, 0, "", nullptr},
    {8, 2, "RES. BOB. MOBILE    (ohm)  RE = ", &sheet::RE},
    {8, 42, "IMPED. NOM. ALTOP. (ohm)  ZN = ", &sheet::ZN},
    {9, 0, "", nullptr},
    {10, 2, "MASSA EQUIP. MOBILE   (g)  MS = ", &sheet::MS},
    {11, 2, "VOLUME EQUIV.       (dmc) VAS = ", &sheet::VAS},
    {12, 0, "", nullptr},
    {13, 2, "CEDEVOL. SOSP.     (mm/N) CMS = ", &sheet::CMS},
    {13, 42, "PESO APPLICATO       (g)  PA = ", &sheet::PA},
    {14, 42, "SPOSTAMENTO CONO    (mm)  XC = ", &sheet::XC},
    {15, 0, "", nullptr},
    {16, 2, "FATT. MERITO TOT.  ALTOP. QTS = ", &sheet::QTS},
    {17, 2, "FATT. MERITO MECC. ALTOP. QMS = ", &sheet::QMS},
    {18, 2, "FATT. MERITO ELET. ALTOP. QES = ", &sheet::QES},
    {19, 0, "", nullptr},
    {20, 2, "FATT. DI FORZA     (Wb/m)  BL = ", &sheet::BL},
    {20, 42, "PESO APPLICATO       (g)  PO = ", &sheet::PO},
    {21, 42, "TENSIONE APPLICATA   (V)   V = ", &sheet::V},
    {22, 0, "", nullptr},
    {23, 2, "LIV. CON 2.83 V/1m   (dB spl) = ", &sheet::SPL},
};

// The data-sheet form's two halves are parted by a bar in this column.
constexpr int kSheetBarColumn = 41, kSheetBarFirstRow = 5, kSheetBarLastRow = 21;

// The columns a value of the form may take on screen: up to one blank
// before the next label of its row, up to the bar of the data-sheet form,
// or up to the frame.
template <size_t N>
bool RoomIn(const FormRow (&rows)[N], const FormField& f, int& room) {
    bool found = false;
    int next_label = 0;
    for (const FormRow& r : rows) {
        if (r.field == &f) found = true;
        if (r.field && r.row == f.row && r.column > f.column && (next_label == 0 || r.column < next_label))
            next_label = r.column;
    }
    if (found) room = RoomBefore(f.column, next_label);
    return found;
}

int RoomOf(const FormField& f) {
    int room = RoomBefore(f.column, 0);
    if (RoomIn(kBenchRows, f, room)) return room;
    if (RoomIn(kSheetRows, f, room) && f.column < kSheetBarColumn && f.row >= kSheetBarFirstRow &&
        f.row <= kSheetBarLastRow)
        room = std::min(room, kSheetBarColumn - f.column);
    return room;
}

// Row 4: the captions of the code and the model, and the model as held
// (the code itself is shown by its field).
void DrawHeader(Arch& a) {
    Console& con = a.p.console;
    auto caption = [&](int column, std::string_view text, const std::string& after) {
        con.SetAttr(kReverse);
        con.PrintAt(4, column, text);
        con.SetAttr(kNormal);
        con.Print(after);
    };
    caption(3, " ALTOPARLANTE ", " : ");
    caption(26, " CODICE ", " = ");
    caption(46, " MODELLO ", " = " + ModelText(a.d));
}

template <size_t N>
void DrawRows(Arch& a, const FormRow (&rows)[N]) {
    Console& con = a.p.console;
    for (const FormRow& r : rows) {
        if (!r.field) {
            a.frame.DrawSeparator(r.row);
            continue;
        }
        con.SetAttr(kNormal);
        con.PrintAt(r.row, r.column, r.label);
        WriteValue(a, *r.field);
    }
}

}  // namespace

EditResult EditValue(Arch& a, const FormField& f) {
    return EditField(a.p, f.row, f.column, 6, kDecimal, NumText(ValueOf(a, f)));
}

void WriteValue(Arch& a, const FormField& f) { WriteValue(a, f, ValueOf(a, f)); }

void WriteValue(Arch& a, const FormField& f, float value) {
    Console& con = a.p.console;
    con.SetAttr(kNormal);
    con.PrintAt(f.row, f.column, UsingInRoomFilled(f.pattern, value, RoomOf(f)));
}

void DrawBenchForm(Arch& a) {
    DrawHeader(a);
    DrawRows(a, kBenchRows);
}

void DrawSheetForm(Arch& a) {
    DrawHeader(a);
    a.p.console.SetAttr(kNormal);
    for (int row = 5; row <= 21; ++row) a.p.console.PrintAt(row, 41, std::string(1, char(179)));
    DrawRows(a, kSheetRows);
}

}  // namespace tvk
