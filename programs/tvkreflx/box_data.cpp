/*
 * Writes the reflex box data from two tables, one placed by row and column for the screen, the
 * other in line order for the printer. Both read the design through the same small value functions
 * and the same test of when an item is shown, so a value added to one table usually needs a place
 * in the other. The screen path computes the port length before it writes; the printing path only
 * reads it, so the screen data must be shown first.
 */
#include "programs/tvkreflx/box_data.h"

#include <array>
#include <string>

#include "programs/tvkreflx/places.h"
#include "programs/tvkreflx/port_length.h"
#include "screens/driver_panel.h"
#include "screens/printed_heading.h"
#include "toolkit/number_format.h"

namespace tvk {

namespace {

// When an item is shown.
enum class ShownWhen { Always, StandardAlignment, Excursion };

// F3 depends on the design state, the excursion values on their flag. The return after the switch
// is reached only by a value outside the enumeration.
bool Shown(const ReflexDesign& w, ShownWhen when) {
    switch (when) {
        case ShownWhen::Always: return true;
        case ShownWhen::StandardAlignment: return w.state == DesignState::StandardAlignment;
        case ShownWhen::Excursion: return w.ExcursionFlag;
    }
    return false;
}

// The value of an item.
using Value = float (*)(const ReflexDesign&);
// Lambdas without captures convert to plain function pointers, so the tables can be constant and
// still read the design at the moment an item is written.
constexpr Value VB = [](const ReflexDesign& w) { return w.box.VB; };
constexpr Value FB = [](const ReflexDesign& w) { return w.box.FB; };
constexpr Value F3 = [](const ReflexDesign& w) { return w.box.F3; };
constexpr Value RA = [](const ReflexDesign& w) { return w.project.RA; };
constexpr Value QL = [](const ReflexDesign& w) { return w.box.QL; };
constexpr Value PMAX = [](const ReflexDesign& w) { return w.project.PMAX; };
constexpr Value FLM = [](const ReflexDesign& w) { return w.project.FLM; };
constexpr Value FXM = [](const ReflexDesign& w) { return w.excursion.FXM; };
constexpr Value XMAX = [](const ReflexDesign& w) { return w.excursion.XMAX; };
constexpr Value DT = [](const ReflexDesign& w) { return w.box.DT; };
constexpr Value LT = [](const ReflexDesign& w) { return w.box.LT; };
constexpr Value SPLA = [](const ReflexDesign& w) { return w.series.SPLA; };

// Row and column give the place of the label; the value follows it directly, so a longer label
// moves the value to the right and leaves it less room.
struct ScreenItem {
    int row, column;
    std::string_view label;
    Value value;
    ShownWhen when;
};

constexpr std::array<ScreenItem, 12> kScreenItems{{
    {16, 2, "VOLUME             (dmc)   VB =", VB, ShownWhen::Always},
    {16, 42, "FREQ. DI ACCORDO    (Hz)   FB =", FB, ShownWhen::Always},
    {17, 2, "FREQUENZA A -3dB    (Hz)   F3 =", F3, ShownWhen::StandardAlignment},
    {17, 42, "RESIST. AGGIUNT.   (ohm)   RA =", RA, ShownWhen::Always},
    {18, 2, "FATT. DI MERITO MOBILE     QL =", QL, ShownWhen::Always},
    {18, 42, "POT.INST.      (W/8 ohm) PMAX =", PMAX, ShownWhen::Always},
    {19, 2, "LIM.INF.PROGR.MUS.  (Hz)  FLM =", FLM, ShownWhen::Excursion},
    {20, 2, "FREQ. MAX ESCURS.   (Hz)  FXM =", FXM, ShownWhen::Excursion},
    {20, 42, "MAX ESCURSIONE      (mm) XMAX =", XMAX, ShownWhen::Excursion},
    {21, 2, "DIAM.TUBO DI ACC.   (mm)   DT =", DT, ShownWhen::Always},
    {21, 42, "LUNG.TUBO DI ACC.   (mm)   LT =", LT, ShownWhen::Always},
    {22, 2, "LIV. CON 2.83 V/1m   (dB spl) =", SPLA, ShownWhen::Always},
}};

// The item's value as the screen writes it: in the room up to the next item
// of its row, or up to the frame.
std::string ScreenValue(const ReflexDesign& w, const ScreenItem& item) {
    // Zero stands for no further item on the row. The search looks at the whole table, whether or
    // not the neighbour is shown, and keeps the nearest label to the right.
    int next_label = 0;
    for (const ScreenItem& other : kScreenItems)
        if (other.row == item.row && other.column > item.column && (next_label == 0 || other.column < next_label))
            next_label = other.column;
    // F3, for example, has a label of 31 characters at column 2, so its value starts at column 33
    // and the next label on row 17 stands at column 42.
    const int value_column = item.column + int(item.label.size());
    return UsingInRoom("###.##", item.value(w), RoomBefore(value_column, next_label));
}

// No row is held here: the position in the table is the line on paper. The patterns are all six
// characters wide, so the values line up, and VB gives up one decimal for a fourth digit before
// the point.
struct PrintedItem {
    std::string_view label;
    std::string_view pattern;
    Value value;
    ShownWhen when;
};

// Lines 7 to 9 go together: three empty lines when there is no excursion.
constexpr std::array<PrintedItem, 12> kPrintedItems{{
    {"VOLUME                       (dmc)   VB = ", "####.#", VB, ShownWhen::Always},
    {"FREQUENZA DI ACCORDO          (Hz)   FB = ", "###.##", FB, ShownWhen::Always},
    {"FREQUENZA A -3dB              (Hz)   F3 = ", "###.##", F3, ShownWhen::StandardAlignment},
    {"RESIST. AGGIUNTIVA           (ohm)   RA = ", "###.##", RA, ShownWhen::Always},
    {"FATT. DI MERITO DEL MOBILE           QL = ", "###.##", QL, ShownWhen::Always},
    {"POTENZA INSTALLATA       (W/8 ohm) PMAX = ", "###.##", PMAX, ShownWhen::Always},
    {"LIM.INF.PROGR.MUS.            (Hz)  FLM = ", "###.##", FLM, ShownWhen::Excursion},
    {"FREQ. DI MAX ESCURSIONE       (Hz)  FXM = ", "###.##", FXM, ShownWhen::Excursion},
    {"MAX ESCURSIONE                (mm) XMAX = ", "###.##", XMAX, ShownWhen::Excursion},
    {"DIAM.TUBO DI ACCORDO          (mm)   DT = ", "###.##", DT, ShownWhen::Always},
    {"LUNG.TUBO DI ACCORDO          (mm)   LT = ", "###.##", LT, ShownWhen::Always},
    {"LIVELLO CON 2.83 V/1m          (dB spl) = ", "###.##", SPLA, ShownWhen::Always},
}};

constexpr std::string_view kHeading = " DATI CASSA REFLEX ";
constexpr std::string_view kPrintedHeading = "DATI CASSA REFLEX";
// Centres the title alone; the alignment name added for a standard design runs on to the right
// without moving the start.
constexpr int kPrintedHeadingTab = 11;  // INT((40 - 17) * 0.5) on a double-width line
constexpr std::string_view kPrinting = " STAMPA IN CORSO - PREGO ATTENDERE ";
constexpr int kNoticeRow = 23;

// ": " and the type, for a standard alignment.
std::string TypeSuffix(const ReflexDesign& w) {
    return w.state == DesignState::StandardAlignment ? ": " + std::string(AlignmentName(w.AlignmentType))
                                                      : std::string();
}

}  // namespace

void ShowBoxData(ReflexDesign& w) {
    Console& con = w.p.console;
    // Must come before the loop, which writes LT from the box as it stands.
    UpdatePortLength(w);
    con.SetAttr(kReverse);
    con.PrintAt(14, 5, std::string(kHeading) + TypeSuffix(w));
    con.SetAttr(kNormal);
    for (const ScreenItem& item : kScreenItems)
        if (Shown(w, item.when))
            con.PrintAt(item.row, item.column, std::string(item.label) + ScreenValue(w, item));
}

// Prints the values of the current design without recomputing LT, so a change to FB, VB or DT
// needs the port length updated before this is called.
void PrintBoxData(ReflexDesign& w) {
    Console& con = w.p.console;
    PrintOut& out = w.out;
    // Set before the job starts, so that a failure from the first printer call on is reported at
    // the printing place.
    out.place = reflex_places::kPrint;
    StartPrintJob(out, w.codes);
    con.SetAttr(kReverse);
    con.PrintAt(kNoticeRow, 22, kPrinting);
    con.SetAttr(kNormal);

    PrintDriverBlock(out, w.codes, w.driver, PrintForm::DataBlock);

    out.EmptyLines(4);
    PrintEmphasized(out, w.codes, kPrintedHeadingTab, std::string(kPrintedHeading) + TypeSuffix(w));
    out.EndLine();
    out.EmptyLines(1);

    // The line is ended even when its item is not shown, which keeps the block at twelve lines and
    // the closing line at a fixed height.
    for (const PrintedItem& item : kPrintedItems) {
        if (Shown(w, item.when)) out.Text(std::string(item.label) + Using(item.pattern, item.value(w)));
        out.EndLine();
    }

    out.EmptyLines(1);
    out.Text(std::string(80, '='));
    // The notice stands until the job is closed (a spooler waited for, a
    // PDF rendered).
    EndPrintJob(out);
    // Forty blanks from column 20 cover columns 20 to 59, more than the notice, which fills 22 to
    // 56.
    con.PrintAt(kNoticeRow, 20, std::string(40, ' '));
}

}  // namespace tvk
