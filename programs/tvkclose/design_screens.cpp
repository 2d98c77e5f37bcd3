/*
 * Draws the designer's text screen and edits its input fields. One table, kInputFields, gives the
 * position, patterns and target member of each field, and drawing, editing and rewriting a value
 * all go through it. DrawFirstScreen and RedrawResultScreen assemble whole screens from the
 * smaller parts, frame first, and differ in what fills the upper area: an empty driver panel or
 * the box results.
 */
#include "programs/tvkclose/design_screens.h"

#include <array>
#include <string>

#include "programs/tvkclose/box_output.h"
#include "programs/tvkclose/styles.h"
#include "screens/driver_panel.h"
#include "screens/input_panel.h"
#include "toolkit/number_format.h"

namespace tvk {

namespace {

// The panel's fields; the sizing choice holds a letter, not a number.
using PanelField = InputField<ClosedBox>;
// The order must match BoxField, whose value is the index here. Each entry holds two column and
// pattern pairs, first for the panel as a whole, then for the field being edited; they can differ,
// as with RA at 52 and 54. A null member marks the sizing choice.
constexpr std::array<PanelField, 6> kInputFields{{
    {15, 2, "POT. INSTALL.  (W/8 ohm)  PI = ", 33, "###.##", 33, "###.##", 6, kDecimal, &ClosedBox::PMAX},
    {15, 42, "LIM.INF.PROGR.MUS.  (Hz) FLM =", 72, "###.##", 73, "###.##", 6, kDecimal, &ClosedBox::FLM},
    {16, 20, "SCELTA RIS./VOLUME       (f/v) = ", 53, "", 53, "", 1, kText, nullptr},
    {17, 2, "FREQ. RISONANZA     (Hz)  FC =", 32, "###.##", 33, "###.##", 6, kDecimal, &ClosedBox::FC},
    {17, 42, "VOLUME DESIDERATO  (dmc)  VB =", 72, "####.#", 73, "####.#", 6, kDecimal, &ClosedBox::VB},
    {18, 20, "RESIST. AGGIUNTIVA   (ohm)  RA =", 52, "###.##", 54, "###.##", 6, kDecimal, &ClosedBox::RA},
}};

const PanelField& FieldOf(BoxField f) { return kInputFields[size_t(f)]; }

// The sizing choice as it was typed: "f" or "v", nothing before a choice.
std::string SizingText(Sizing s) {
    switch (s) {
        case Sizing::ByFrequency: return "f";
        case Sizing::ByVolume: return "v";
        case Sizing::None: break;
    }
    return "";
}

// The value as the panel writes it at `column` in `pattern`, inside its
// room.
std::string ValueText(const PanelField& f, const ClosedBox& b, int column, std::string_view pattern) {
    // With no choice made, a blank is written rather than nothing, so that an earlier letter is
    // wiped out.
    if (!f.value) return b.SizingChoice == Sizing::None ? std::string(" ") : SizingText(b.SizingChoice);
    return PanelValueText(kInputFields, f.row, column, pattern, b.*f.value);
}

constexpr std::array<std::string_view, 3> kMenuLines{
    "1) STAMPA DATI CASSA    4) VARIAZIONE MS     ",
    "2) CALCOLO GRAFICO      5) VEDI GRAFICO      ",
    "3) CAMBIO CASSA         6) RITORNO INIZIO    ",
};

}  // namespace

void ClearUpperArea(Console& con) {
    con.SetAttr(kNormal);
    // Columns 2 to 78 are blanked, which spares the frame's edge in column 79.
    for (int row = 4; row <= 13; ++row) con.PrintAt(row, 2, std::string(77, ' '));
}

void DrawBoxInputPanel(Console& con, const ClosedBox& b) {
    con.SetAttr(kNormal);
    for (const PanelField& f : kInputFields) {
        con.PrintAt(f.row, f.label_column, f.label);
        con.PrintAt(f.row, f.value_column, ValueText(f, b, f.value_column, f.panel_pattern));
    }
}

EditResult EditBoxField(Platform& p, const ClosedBox& b, BoxField field) {
    const PanelField& f = FieldOf(field);
    // The box is only read here: the typed text goes back in the result, and storing it is up to
    // the caller.
    const std::string initial = f.value ? NumText(b.*f.value) : SizingText(b.SizingChoice);
    return EditField(p, f.row, f.field_column, f.width, f.kind, initial);
}

void ShowBoxFieldValue(Console& con, const ClosedBox& b, BoxField field) {
    const PanelField& f = FieldOf(field);
    if (!f.value) return;
    con.SetAttr(kNormal);
    con.PrintAt(f.row, f.field_column, ValueText(f, b, f.field_column, f.field_pattern));
}

void DrawClosedBoxMenu(Console& con) {
    con.SetAttr(kNormal);
    // The line is 1 + 46 + 1 + 30 + 1 = 79 characters, which puts its middle joint in column 48,
    // above the divider drawn on the rows below. Change these lengths together with that column.
    std::string top(1, char(195));
    top.append(46, char(196));
    top += char(194);
    top.append(30, char(196));
    top += char(180);
    con.PrintAt(19, 1, top);
    for (size_t i = 0; i < kMenuLines.size(); ++i) {
        const int row = 20 + int(i);
        con.PrintAt(row, 3, kMenuLines[i]);
        con.PrintAt(row, 48, std::string(1, char(179)));
    }
    con.PrintAt(23, 20, "SCELTA");
    con.PrintAt(23, 48, std::string(1, char(179)));
    con.PrintAt(24, 48, std::string(1, char(193)));
}

void ClearMenuEntries(Console& con) {
    con.SetAttr(kNormal);
    con.PrintAt(23, 28, " ");
    // The 30 blanks cover columns 49 to 78, between the divider and the frame.
    for (int row = 20; row <= 23; ++row) con.PrintAt(row, 49, std::string(30, ' '));
}

void DrawFirstScreen(ClosedBoxDesign& w) {
    Console& con = w.p.console;
    w.frame.DrawFrame();
    // The reset comes before the panel is drawn, otherwise the previous driver would still show.
    // The box project is left alone.
    ClearDriver(w.driver, kKeepNothing);
    ClearUpperArea(con);
    ShowDriverPanel(con, w.driver, kClosePanel);
    DrawBoxInputPanel(con, w.box);
    DrawClosedBoxMenu(con);
}

void RedrawResultScreen(ClosedBoxDesign& w) {
    Console& con = w.p.console;
    w.frame.DrawFrame();
    ClearUpperArea(con);
    // The results are written from the stored values; nothing is computed again. They need the
    // rows cleared just before.
    ShowBoxResults(con, w.driver, w.box);
    DrawBoxInputPanel(con, w.box);
    DrawClosedBoxMenu(con);
}

}  // namespace tvk
