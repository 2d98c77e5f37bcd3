// Printer control strings, the print job's start and end, and the printer
// line with its column count for tabs.  Control bytes are not print
// columns: a tab counts only the characters that the printer prints.
#pragma once
#include <string>
#include <string_view>

#include "toolkit/error_trap.h"

namespace tvk {

struct PrinterCodes {
    std::string DoubleWidthOn, DoubleWidthOff, DoubleStrikeOn, DoubleStrikeOff, FormLength66;
    // Sets the five strings.
    void Prepare();
    bool prepared = false;
};

inline constexpr std::string_view kPrinterReset = "\x1b@";

class PrintOut {
public:
    PrintOut(Platform& p, ErrorTrap& trap) : p_(p), trap_(trap) {}

    // Printed characters (code page 437); they advance the column.
    void Text(std::string_view s);
    // A data field (a model name, a search key): printed characters like
    // Text, except that its bytes 0 to 31 and 127 go as blanks, so that
    // nothing read from an archive acts on the printer.
    void Data(std::string_view s);
    // Control bytes; they do not advance the column.
    void Control(std::string_view s);
    // Blanks up to print column n (from 1); past it, a new line first.
    void Tab(int n);
    // Carriage return and line feed.
    void EndLine();
    // n empty lines (each a line end).
    void EmptyLines(int n) { for (int i = 0; i < n; ++i) EndLine(); }
    int column() const { return column_; }

    // The place shown by the trap for a failure of the next sends.
    int place = 0;

    Platform& platform() { return p_; }
    ErrorTrap& trap() { return trap_; }

private:
    void Send(std::string_view bytes);
    Platform& p_;
    ErrorTrap& trap_;
    int column_ = 1;
    uint64_t shown_generation_ = 0;
};

// Opens the job: printer reset, page length 66 and a line end, then
// "allinea il modulo e premi <RETURN>" until Enter.
void StartPrintJob(PrintOut& out, const PrinterCodes& codes);
// The form feed that ends every job, with no line end.
void EndPrintJob(PrintOut& out);

}  // namespace tvk
