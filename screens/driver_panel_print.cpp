// The printer forms of the driver panel.
#include <array>
#include <string>

#include "screens/driver_labels.h"
#include "screens/driver_panel.h"
#include "screens/printed_heading.h"

namespace tvk {

namespace {

using namespace driver_items;

constexpr int kRightTab = 40;

void Line(PrintOut& out, const std::string& text) {
    out.Text(text);
    out.EndLine();
}

void Item(PrintOut& out, const DriverItem& item, const DriverRecord& d) { out.Text(ItemText(item, d)); }

// " CODICE " and the code, then " MODELLO " and the model from column 20,
// the captions in double strike.
void CodeAndModel(PrintOut& out, const PrinterCodes& codes, const DriverRecord& d) {
    out.Control(codes.DoubleStrikeOn);
    out.Text(" CODICE ");
    out.Control(codes.DoubleStrikeOff);
    out.Text(Using("###", float(d.code)));
    out.Tab(20);
    out.Control(codes.DoubleStrikeOn);
    out.Text(" MODELLO ");
    out.Control(codes.DoubleStrikeOff);
    out.Data(ModelText(d));
    out.EndLine();
}

// A left item from column 1 and a right item at column 40; a missing left
// item leaves the left half blank.
void TwoColumns(PrintOut& out, const DriverRecord& d, const DriverItem* left, const DriverItem* right) {
    if (left) Item(out, *left, d);
    out.Tab(kRightTab);
    if (right) Item(out, *right, d);
    else out.Text(std::string(40, '-'));
    out.EndLine();
}

void DataBlock(PrintOut& out, const PrinterCodes& codes, const DriverRecord& d) {
    const std::string dashes(80, '-');
    out.EmptyLines(4);
    PrintEmphasized(out, codes, 11, "DATI ALTOPARLANTE");
    out.EndLine();
    out.EmptyLines(3);
    CodeAndModel(out, codes, d);
    out.EmptyLines(1);
    for (const DriverItem* item : {&DE, &RE, &FS, &MS, &VAS}) Line(out, ItemText(*item, d));
    Line(out, dashes);
    TwoColumns(out, d, &CMS, &PA);
    TwoColumns(out, d, nullptr, &XC);
    Line(out, dashes);
    for (const DriverItem* item : {&QTS, &QMS, &QES, &MA}) Line(out, ItemText(*item, d));
    Line(out, dashes);
    TwoColumns(out, d, &BL, &PO);
    TwoColumns(out, d, nullptr, &V);
    Line(out, dashes);
    Line(out, ItemText(SPLPrinted, d));
    out.EmptyLines(1);
    Line(out, std::string(80, '='));
}

// The archive listing's entry; a missing right item is a run of 40 dashes.
struct EntryLine {
    const DriverItem* left;
    const DriverItem* right;
};
constexpr std::array<EntryLine, 9> kEntryLines{{
    {&DE, nullptr},
    {&RE, &CMS},
    {&FS, &PA},
    {&MS, &XC},
    {&VAS, nullptr},
    {&QTS, &BL},
    {&QMS, &PO},
    {&QES, &V},
    {&SPLPrinted, nullptr},
}};

void ListEntry(PrintOut& out, const PrinterCodes& codes, const DriverRecord& d) {
    out.EmptyLines(1);
    CodeAndModel(out, codes, d);
    out.EmptyLines(1);
    for (const EntryLine& l : kEntryLines) TwoColumns(out, d, l.left, l.right);
    out.EmptyLines(1);
    Line(out, std::string(79, '='));
}

}  // namespace

void PrintDriverBlock(PrintOut& out, const PrinterCodes& codes, const DriverRecord& d, PrintForm form) {
    if (form == PrintForm::DataBlock) DataBlock(out, codes, d);
    else ListEntry(out, codes, d);
}

}  // namespace tvk
