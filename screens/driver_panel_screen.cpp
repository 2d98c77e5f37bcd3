// The screen forms of the driver panel.
#include "screens/driver_labels.h"
#include "screens/driver_panel.h"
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

}  // namespace

void ShowDriverPanel(Console& con, const DriverRecord& d, const PanelLayout& form) {
    ShowHeader(con, d);
    for (const PanelRow& r : form.rows) {
        const int row = r.row + form.shift;
        if (r.separator) {
            DrawSeparator(con, row);
            continue;
        }
        con.SetAttr(kNormal);
        if (r.left) con.PrintAt(row, kLeftColumn, ItemText(*r.left, d));
        if (r.right) con.PrintAt(row, kRightColumn, ItemText(*r.right, d));
    }
    con.SetAttr(kNormal);
}

}  // namespace tvk
