// The screen forms of the driver panel.
#include "screens/driver_labels.h"
#include "screens/driver_panel.h"
#include "toolkit/number_format.h"
#include "toolkit/screen_frame.h"

namespace tvk {

namespace {

constexpr int kHeaderRow = 4;
constexpr int kLeftColumn = 2;
constexpr int kRightColumn = 42;

// A caption in reverse video followed by its text in normal video.
void Caption(Console& con, int column, std::string_view caption, const std::string& text) {
    con.SetAttr(kReverse);
    con.PrintAt(kHeaderRow, column, caption);
    con.SetAttr(kNormal);
    con.Print(text);
}

// Row 4: " ALTOPARLANTE : ", the code and the model (which ends in column 77).
void ShowHeader(Console& con, const DriverRecord& d) {
    Caption(con, 3, " ALTOPARLANTE ", " : ");
    Caption(con, 26, " CODICE ", " = " + Using("###", float(d.code)));
    Caption(con, 46, " MODELLO ", " = " + ModelText(d));
}

// An item as the screen writes it at `column`: the value in its room up to
// the item beside it (`next_label`) or up to the frame (0).
std::string ScreenItemText(const DriverItem& item, const DriverRecord& d, int column, int next_label) {
    const int value_column = column + int(item.label.size());
    return std::string(item.label) + UsingInRoom(item.pattern, d.*item.field, RoomBefore(value_column, next_label));
}

// The panel's area, from the header row down to its last separator, is
// blanked first: whatever another panel left there (a result panel, a
// stale value between the two columns) never shows beside the driver's.
void ClearArea(Console& con, const PanelLayout& form) {
    int last = kHeaderRow;
    for (const PanelRow& r : form.rows)
        if (r.separator) last = r.row + form.shift - 1;
    con.SetAttr(kNormal);
    for (int row = kHeaderRow; row <= last; ++row) con.PrintAt(row, 2, std::string(77, ' '));
}

}  // namespace

void ShowDriverPanel(Console& con, const DriverRecord& d, const PanelLayout& form) {
    ClearArea(con, form);
    for (const PanelRow& r : form.rows) {
        const int row = r.row + form.shift;
        if (r.separator) {
            DrawSeparator(con, row);
            continue;
        }
        con.SetAttr(kNormal);
        if (r.left) con.PrintAt(row, kLeftColumn, ScreenItemText(*r.left, d, kLeftColumn, r.right ? kRightColumn : 0));
        if (r.right) con.PrintAt(row, kRightColumn, ScreenItemText(*r.right, d, kRightColumn, 0));
    }
    ShowHeader(con, d);
    con.SetAttr(kNormal);
}

}  // namespace tvk
