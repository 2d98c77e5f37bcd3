/*
 * Writes the current design to the console as labelled rows, bringing LT up to date first so that
 * the port row and the closing warning agree with DT, FB and VB. The design state and the graph
 * flags decide which rows carry a value and which are blanked. Drawing also changes the working
 * set: LT and its text, ExcursionFlag and FXM can differ afterwards.
 */
#include "programs/tvkreflx/result_panel.h"

#include <string>

#include "design/reflex_procedure.h"
#include "programs/tvkreflx/port_length.h"
#include "toolkit/number_format.h"

namespace tvk {

namespace {

constexpr int kLabelColumn = 21;
constexpr std::string_view kTypeLabel = "RISPOSTA IN FREQUENZA  TIPO : ";
constexpr int kTypeRow = 14, kTypeColumn = 24;
// The row labels from here to kF3 are 31 characters long, so their values start in column 21 + 31
// = 52, where the variant form edits them. A label of another length would break that match.
constexpr std::string_view kQL = "FATTORE DI MERITO CASSA   QL = ";
constexpr std::string_view kVB = "VOLUME             (dmc)  VB = ";
constexpr std::string_view kFB = "FREQ. DI ACCORDO    (Hz)  FB = ";
constexpr std::string_view kPort = "DIA./LUNG. TUBO  (mm)  DT/LT = ";
constexpr std::string_view kXMAX = "MASSIMA ESCURSIONE      XMAX = ";
constexpr std::string_view kFXM = "FREQUENZA DI MASS. ESC.  FXM = ";
constexpr std::string_view kF3 = "FREQUENZA A -3 dB         F3 = ";
constexpr int kRowXMAX = 20, kRowFXM = 21, kRowF3 = 22;
// Clears columns 21 to 70, which leaves 19 columns for a value starting in column 52.
constexpr int kBlankWidth = 50;
constexpr std::string_view kPortWarning = " ATTENZIONE: <DT BASSO E/O FB,VB ALTI > ";
constexpr int kWarningRow = 23, kWarningColumn = 20;

// A value of the panel within the width that Blank clears.
static_assert(kResultValueRoom == kLabelColumn + kBlankWidth - kResultValueColumn);
// The port's diameter leaves room for " / " and the length after it.
constexpr int kPortRoom = 8;

std::string Value(std::string_view pattern, float v) { return UsingInRoom(pattern, v, kResultValueRoom); }

void Line(Console& con, int row, std::string_view label, const std::string& value) {
    con.PrintAt(row, kLabelColumn, std::string(label) + value);
}

void Blank(Console& con, int row) { con.PrintAt(row, kLabelColumn, std::string(kBlankWidth, ' ')); }

}  // namespace

void ShowResultPanel(ReflexDesign& w) {
    Console& con = w.p.console;
    UpdatePortLength(w);
    con.SetAttr(kNormal);
    if (w.state == DesignState::StandardAlignment)
        con.PrintAt(kTypeRow, kTypeColumn, std::string(kTypeLabel) + std::string(AlignmentName(w.AlignmentType)));
    Line(con, kResultRowQL, kQL, Value("###.##", w.box.QL));
    Line(con, kResultRowVB, kVB, Value("####.#", w.box.VB));
    Line(con, kResultRowFB, kFB, Value("###.##", w.box.FB));
    Line(con, kResultRowDT, kPort, UsingInRoom("###.##", w.box.DT, kPortRoom) + " / " + w.LTText);

    // XMAX and FXM belong to a graph of this design.
    if (!w.GraphFlag) w.ExcursionFlag = false;
    if (!w.ExcursionFlag) {
        Blank(con, kRowXMAX);
        Blank(con, kRowFXM);
    } else {
        Line(con, kRowXMAX, kXMAX, Value("###.##", w.excursion.XMAX));
        // The adjusted frequency is written back, so later readers of FXM get the value the panel
        // shows.
        w.excursion.FXM = ShownFXM(w.excursion.FXM);
        Line(con, kRowFXM, kFXM, Value("###.##", w.excursion.FXM));
    }
    // The variant form changes QL, VB and FB without recomputing F3, so a variant would otherwise
    // show the F3 of the earlier alignment.
    if (w.state == DesignState::Variant) Blank(con, kRowF3);
    else Line(con, kRowF3, kF3, Value("###.##", w.box.F3));

    // Tests the text and not LT, because LT keeps its number even for an unrealizable tube, while
    // the marker text reads as 0.
    if (Val(w.LTText) == 0.0f) {
        con.Beep();
        con.SetAttr(kReverse);
        con.PrintAt(kWarningRow, kWarningColumn, kPortWarning);
        con.SetAttr(kNormal);
    }
}

}  // namespace tvk
