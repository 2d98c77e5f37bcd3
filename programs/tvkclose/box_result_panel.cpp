// The result panel of the closed-box designer.
#include <array>
#include <string_view>

#include "programs/tvkclose/box_output.h"
#include "programs/tvkclose/styles.h"
#include "screens/driver_labels.h"
#include "toolkit/number_format.h"
#include "toolkit/screen_frame.h"

namespace tvk {

namespace {

struct ResultItem {
    std::string_view label;  // 31 characters; the value follows at once
    float ClosedBox::*value;
    std::string_view pattern;
};

// One row: the empty box on the left, the box with absorbent on the right
// (the last row: the added resistance and the level it gives).
struct ResultRow {
    ResultItem left, right;
};

constexpr int kFirstRow = 5;
constexpr int kLeftColumn = 2, kRightColumn = 42;

constexpr std::array<ResultRow, 9> kResultRows{{
    {{"POT. INST.    (W/8 ohms) PMAX =", &ClosedBox::PMAX, "###.##"},
     {"LIM.INF.PROGR.MUS.  (Hz)  FLM =", &ClosedBox::FLM, "###.##"}},
    {{"VOLUME             (dmc)   VB =", &ClosedBox::VB, "####.#"},
     {"VOL. CON ASS. AC.  (dmc)  VBF =", &ClosedBox::VBF, "####.#"}},
    {{"FREQ. DI RISONANZA  (Hz)   FC =", &ClosedBox::FC, "###.##"},
     {"FREQ. RIS. CON ASS. (Hz)  FCF =", &ClosedBox::FCF, "###.##"}},
    {{"FREQ. MAX ESCURS.   (Hz)  FXM =", &ClosedBox::FXM, "###.##"},
     {"FREQ. XMAX CON ASS. (Hz) FXMF =", &ClosedBox::FXMF, "###.##"}},
    {{"MAX ESCURSIONE      (mm) XMAX =", &ClosedBox::XMAX, "###.##"},
     {"MAX ESC. CON ASS.   (mm)  XMF =", &ClosedBox::XMF, "###.##"}},
    {{"FATT. DI MERITO TOTALE    QTC =", &ClosedBox::QTC, "##.###"},
     {"FATT. MER. TOTALE ASS.   QTCF =", &ClosedBox::QTCF, "##.###"}},
    {{"FATT. DI MERITO MECC.     QMC =", &ClosedBox::QMC, "##.###"},
     {"FATT. MER. MECC. ASS.    QMCF =", &ClosedBox::QMCF, "##.###"}},
    {{"FATT. DI MERITO ELETT.    QEC =", &ClosedBox::QEC, "##.###"},
     {"FATT. MER. ELETT. ASS.   QECF =", &ClosedBox::QECF, "##.###"}},
    {{"RESIST. AGGIUNT.   (ohm)   RA =", &ClosedBox::RA, "###.##"},
     {"LIV. CON 2.83 V/1M   (dB spl) =", &ClosedBox::SPLA, "###.##"}},
}};

// Label and value from `column`, the value inside its room up to
// `next_label` (0: up to the frame).
std::string Text(const ResultItem& item, const ClosedBox& b, int column, int next_label) {
    const int value_column = column + int(item.label.size());
    return std::string(item.label) + UsingInRoom(item.pattern, b.*item.value, RoomBefore(value_column, next_label));
}

void Caption(Console& con, int column, std::string_view caption) {
    con.SetAttr(kReverse);
    con.PrintAt(4, column, caption);
    con.SetAttr(kNormal);
}

}  // namespace

void ShowBoxResults(Console& con, const DriverRecord& d, const ClosedBox& b) {
    Caption(con, 2, " DATI CASSA ");
    Caption(con, 29, " ALTOP. ");
    con.Print(" = " + ModelText(d));
    Caption(con, 63, " CODICE ");
    con.Print(" =" + NumItem(float(d.code)));
    for (size_t i = 0; i < kResultRows.size(); ++i) {
        const int row = kFirstRow + int(i);
        con.PrintAt(row, kLeftColumn, Text(kResultRows[i].left, b, kLeftColumn, kRightColumn));
        con.PrintAt(row, kRightColumn, Text(kResultRows[i].right, b, kRightColumn, 0));
    }
    DrawSeparator(con, 14);
    con.SetAttr(kNormal);
}

}  // namespace tvk
