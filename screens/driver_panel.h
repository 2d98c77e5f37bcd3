// The current driver on screen and on the printer.
#pragma once
#include "archive/driver_record.h"
#include "platform/console.h"
#include "toolkit/print_job.h"

namespace tvk {

// Screen forms: the designers' (the reflex designer's one row higher below
// the header) and the archive manager's.
enum class PanelForm { Close, Reflex, Archive };

// Writes every label, value and separator of the form, from row 4; clears
// nothing first.  Leaves normal video.
void ShowDriverPanel(Console& con, const DriverRecord& d, PanelForm form);

// Printer forms: the designers' data block "DATI ALTOPARLANTE" and the
// archive listing's entry.
enum class PrintForm { DataBlock, ListEntry };

// Sends the printer form inside a started print job; ends at the start of a
// new line.
void PrintDriverBlock(PrintOut& out, const PrinterCodes& codes, const DriverRecord& d, PrintForm form);

}  // namespace tvk
