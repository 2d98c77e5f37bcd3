// A heading of the printed forms: its text in double width and double
// strike.
#pragma once
#include <string_view>

#include "toolkit/print_job.h"

namespace tvk {

// `text` from column `column` of the current line, double width and double
// strike switched on before it and off after it.
void PrintEmphasized(PrintOut& out, const PrinterCodes& codes, int column, std::string_view text);

}  // namespace tvk
