// The screen forms of the driver panel.
#include <array>

#include "screens/driver_labels.h"
#include "screens/driver_panel.h"
#include "toolkit/screen_frame.h"

namespace tvk {

namespace {

using namespace driver_items;

constexpr int kHeaderRow = 4;
constexpr int kLeftColumn = 2;
constexpr int kRightColumn = 42;

// One row of a form: up to two items, or the separator line.
struct PanelRow {
    int row;
    const DriverItem* left;
    const DriverItem* right;
    bool separator = false;
};

// The closed-box designer's rows; the reflex designer uses each one row
// higher.
constexpr std::array<PanelRow, 9> kDesignRows{{
    {6, &DE, &QTS},
    {7, &FS, &QMS},
    {8, &RE, &QES},
    {9, &MS, &SPLScreen},
    {10, &MA, &VAS},
    {11, &CMS, &BL},
    {12, &PA, &PO},
    {13, &XC, &V},
    {14, nullptr, nullptr, true},
}};

constexpr std::array<PanelRow, 12> kArchiveRows{{
    {6, &DE, &QTS},
    {7, &FS, &QMS},
    {8, &RE, &QES},
    {9, &MS, &SPLScreen},
    {10, &VAS, nullptr},
    {11, nullptr, nullptr, true},
    {12, &CMSArchive, &PA},
    {13, nullptr, &XC},
    {14, nullptr, nullptr, true},
    {15, &BLArchive, &PO},
    {16, nullptr, &V},
    {17, nullptr, nullptr, true},
}};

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

template <size_t N>
void ShowRows(Console& con, const DriverRecord& d, const std::array<PanelRow, N>& rows, int shift,
              FrameProgram program) {
    ScreenFrame frame(con, program);
    for (const PanelRow& r : rows) {
        const int row = r.row + shift;
        if (r.separator) {
            frame.DrawSeparator(row);
            continue;
        }
        con.SetAttr(kNormal);
        if (r.left) con.PrintAt(row, kLeftColumn, ItemText(*r.left, d));
        if (r.right) con.PrintAt(row, kRightColumn, ItemText(*r.right, d));
    }
}

}  // namespace

void ShowDriverPanel(Console& con, const DriverRecord& d, PanelForm form) {
    ShowHeader(con, d);
    switch (form) {
        case PanelForm::Close: ShowRows(con, d, kDesignRows, 0, FrameProgram::Close); break;
        case PanelForm::Reflex: ShowRows(con, d, kDesignRows, -1, FrameProgram::Reflex); break;
        case PanelForm::Archive: ShowRows(con, d, kArchiveRows, 0, FrameProgram::Arch); break;
    }
    con.SetAttr(kNormal);
}

}  // namespace tvk
