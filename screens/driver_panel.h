// The current driver on screen and on the printer.
#pragma once
#include <span>

#include "archive/driver_record.h"
#include "platform/console.h"
#include "screens/driver_labels.h"
#include "toolkit/print_job.h"

namespace tvk {

// One row of a screen form below the header: up to two labelled values, the
// left one from column 2 and the right one from column 42, or the separator.
struct PanelRow {
    int row;
    const DriverItem* left;
    const DriverItem* right;
    bool separator = false;
};

// A program's screen form: its rows, each shown `shift` rows lower (higher
// when negative) than its number says.
struct PanelLayout {
    std::span<const PanelRow> rows;
    int shift = 0;
};

// Blanks the panel's area (row 4 down to the last separator), then writes
// the header in row 4 and every label, value and separator of the form,
// each value kept inside its room.  Leaves normal video.
void ShowDriverPanel(Console& con, const DriverRecord& d, const PanelLayout& form);

// Printer forms: the designers' data block "DATI ALTOPARLANTE" and the
// archive listing's entry.
enum class PrintForm { DataBlock, ListEntry };

// Sends the printer form inside a started print job; ends at the start of a
// new line.
void PrintDriverBlock(PrintOut& out, const PrinterCodes& codes, const DriverRecord& d, PrintForm form);

}  // namespace tvk
