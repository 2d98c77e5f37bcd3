/*
 * Prints a heading with both modes on before the tab, and leaves the line for the caller to end.
 */
#include "screens/printed_heading.h"

namespace tvk {

void PrintEmphasized(PrintOut& out, const PrinterCodes& codes, int column, std::string_view text) {
    out.Control(codes.DoubleWidthOn);
    out.Control(codes.DoubleStrikeOn);
    out.Tab(column);
    out.Text(text);
    out.Control(codes.DoubleWidthOff);
    out.Control(codes.DoubleStrikeOff);
}

}  // namespace tvk
