// The listing on the printer: a numbered heading and the full list entry of
// up to four drivers a page.
#include "programs/tvkarch/current_record.h"
#include "programs/tvkarch/listing.h"
#include "programs/tvkarch/places.h"
#include "screens/driver_panel.h"
#include "screens/printed_heading.h"
#include "toolkit/number_format.h"

namespace tvk {

namespace {

constexpr int kEntriesPerPage = 4;

void PageHeading(PrintOut& out, const PrinterCodes& codes, int page) {
    const std::string rule(79, '=');
    out.EmptyLines(1);
    out.Text(rule);
    out.EndLine();
    PrintEmphasized(out, codes, 6, "LISTA ARCHIVIO ALTOPARLANTI");
    out.Tab(46);
    out.Text("pag. " + Using("###", float(page)));
    out.EndLine();
    out.Text(rule);
    out.EndLine();
    out.EmptyLines(1);
}

}  // namespace

void PrintedListing(Arch& a, ListingSelection& s) {
    Console& con = a.p.console;
    con.SetAttr(kReverse);
    con.PrintAt(18, 25, " PROCEDURA DI STAMPA IN CORSO ");
    con.SetAttr(kNormal);

    a.codes.Prepare();
    PrintOut out(a.p, a.trap);
    out.place = arch_places::kPrint;
    StartPrintJob(out, a.codes);
    int page = 1, on_page = 0;
    PageHeading(out, a.codes, page);
    for (;;) {
        const RecordRead got = ReadCurrent(a, s.from, arch_places::kListRead);
        if (got.at_end) break;
        if (got.found) {
            // A full page turns over at the next present record, whether
            // or not its model matches.
            if (on_page == kEntriesPerPage) {
                on_page = 0;
                ++page;
                out.Control("\f");
                PageHeading(out, a.codes, page);
            }
            con.SetAttr(kNormal);
            con.PrintAt(22, 32, " record n.  " + NumItem(float(s.from)));
            if (Listed(got, s.key)) {
                PrintDriverBlock(out, a.codes, a.d, PrintForm::ListEntry);
                ++on_page;
            }
        }
        ++s.from;
        if (s.to < s.from) break;
    }
    if (on_page == kEntriesPerPage) {
        // A full last page gets no form feed; the job is still handed to
        // the printer.
        a.trap.Run(out.place, [&] { return a.p.printer.Close(); });
    } else {
        EndPrintJob(out);
    }
}

}  // namespace tvk
