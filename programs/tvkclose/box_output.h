// The closed-box results on screen (rows 4 to 14) and on the printer (the
// block "DATI CASSA CHIUSA" that follows the driver's data block).
#pragma once
#include "archive/driver_record.h"
#include "platform/console.h"
#include "domain/closed_box.h"
#include "toolkit/print_job.h"

namespace tvk {

// Writes the result panel over rows 4 to 14; the caller has cleared rows 4
// to 13 first.  Leaves normal video.
void ShowBoxResults(Console& con, const DriverRecord& d, const ClosedBox& b);

// Sends the "DATI CASSA CHIUSA" block (27 lines) inside a started print job.
void PrintBoxReport(PrintOut& out, const PrinterCodes& codes, const ClosedBox& b);

}  // namespace tvk
