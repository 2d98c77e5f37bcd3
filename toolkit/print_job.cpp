/*
 * Carries a print job's bytes to the printer while counting the print column. Text, Control and
 * EndLine all go out through Send, which runs the write under the error trap, but only Text and
 * EndLine move the column. The codes must be prepared before StartPrintJob, which otherwise sends
 * an empty page length.
 */
#include "toolkit/print_job.h"

#include "toolkit/prompt_line.h"

namespace tvk {

void PrinterCodes::Prepare() {
    DoubleWidthOn = "\x1bW1";
    DoubleWidthOff = "\x1bW0";
    DoubleStrikeOn = "\x1bG";
    DoubleStrikeOff = "\x1bH";
    // The literal is split because C is a hexadecimal digit and would be read as part of the \x1b
    // escape.
    FormLength66 = std::string("\x1b" "C") + char(66);
    prepared = true;
}

void PrintOut::Send(std::string_view bytes) {
    // A slow printer or spooler must not hide the notice that printing is
    // in progress: the screen is shown as it stands before the bytes go.
    if (p_.console.model().generation != shown_generation_) {
        p_.console.Present();
        shown_generation_ = p_.console.model().generation;
    }
    trap_.Run(place, [&] { return p_.printer.Write(bytes); });
}

void PrintOut::Text(std::string_view s) {
    Send(s);
    column_ += int(s.size());
}

void PrintOut::Data(std::string_view s) {
    std::string printable(s);
    for (char& c : printable) {
        // Where char is signed, bytes from 128 up are negative and would pass as below 32,
        // blanking accented letters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127) c = ' ';
    }
    Text(printable);
}

void PrintOut::Control(std::string_view s) { Send(s); }

void PrintOut::Tab(int n) {
    if (column_ > n) EndLine();
    // From column 30, Tab(10) ends the line and then sends 9 blanks; at column 10 it sends
    // nothing.
    if (column_ < n) Text(std::string(n - column_, ' '));
}

void PrintOut::EndLine() {
    Send("\r\n");
    column_ = 1;
}

void StartPrintJob(PrintOut& out, const PrinterCodes& codes) {
    Platform& p = out.platform();
    out.trap().Run(out.place, [&] { return p.printer.Open(); });
    out.Control(kPrinterReset);
    out.Control(codes.FormLength66);
    out.EndLine();
    for (;;) {
        p.console.Beep();
        if (WaitForEnter(p, "allinea il modulo e premi <RETURN>") == kExitEnter) break;
    }
}

void EndPrintJob(PrintOut& out) {
    out.Control("\f");
    Platform& p = out.platform();
    out.trap().Run(out.place, [&] { return p.printer.Close(); });
}

}  // namespace tvk
