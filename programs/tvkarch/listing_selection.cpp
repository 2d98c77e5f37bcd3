// The selection screen of the listing: from code, to code, search key and
// output; also where the listing starts again after a printer failure.
#include "programs/tvkarch/jobs.h"
#include "programs/tvkarch/listing.h"
#include "toolkit/number_format.h"
#include "toolkit/prompt_line.h"

namespace tvk {

namespace {

struct Label {
    int row;
    int column;
    std::string_view text;
};

constexpr Label kLabels[] = {
    {10, 30, "da codice"},
    {13, 30, "a codice"},
    {16, 30, "chiave ricerca"},
    {20, 20, "<1> = su video     <2> = su stampante"},
};

enum class Field { From, To, Key, Output, Done };

}  // namespace

// An empty key is found at position 0 of whatever model text, so it lets every found record
// through.
bool Listed(const RecordRead& got, const std::string& key) {
    return got.found && ModelText(got.record).find(key) != std::string::npos;
}

// Walks the four fields as a small state machine: each accepted answer sets the next field, and
// the up arrow returns to the one before. Esc in the first field leaves before anything is listed.
void RunListingJob(Arch& a) {
    Platform& p = a.p;
    Console& con = p.console;
    a.frame.title = kTitleListing;
    a.frame.DrawFrame();
    a.d.code = 0;
    con.SetAttr(kNormal);
    for (const Label& l : kLabels) con.PrintAt(l.row, l.column, l.text);

    ListingSelection s;
    Field field = Field::From;
    while (field != Field::Done) {
        switch (field) {
            case Field::From: {
                ShowHint(p, kEscHint);
                EditResult r = EditField(p, 10, 47, 3, kInteger, "1");
                if (r.exit == kExitEsc) return;
                s.from = long(Val(r.text));
                // Zero is refused; the break leaves only the switch, and with the field unchanged
                // the loop asks for it again.
                if (s.from == 0) {
                    con.Beep();
                    break;
                }
                field = Field::To;
                break;
            }
            case Field::To: {
                ShowHint(p, " < RETURN > = tutti i codici ");
                // Declared outside the inner loop because its exit and text decide what happens
                // after it.
                EditResult r{"", kExitEnter};
                for (;;) {
                    r = EditField(p, 13, 47, 3, kInteger, "");
                    // Empty text must be caught before Val, or the answer for all codes would
                    // count as 0 and be refused.
                    if (r.exit == kExitUp || r.text.empty()) break;
                    s.to = long(Val(r.text));
                    if (s.to != 0) break;
                    con.Beep();
                }
                if (r.exit == kExitUp) {
                    field = Field::From;
                    break;
                }
                ClearPromptLine(p);
                if (r.text.empty()) {
                    // Needed although the default is the same: after typing 50, going back from
                    // the key and pressing Enter, the limit would otherwise still be 50.
                    s.to = kArchiveRecords;
                    con.PrintAt(13, 45, "tutti i codici");
                }
                field = Field::Key;
                break;
            }
            case Field::Key: {
                ShowHint(p, " < RETURN > = tutti i modelli");
                EditResult r = EditField(p, 16, 45, kModelLength, kText, "");
                if (r.exit == kExitUp) {
                    // Wipes columns 45 to 59, enough for the 14 characters of "tutti i codici",
                    // before the code is asked again.
                    con.PrintAt(13, 45, std::string(15, ' '));
                    field = Field::To;
                    break;
                }
                s.key = r.text;
                ClearPromptLine(p);
                if (s.key.empty()) con.PrintAt(16, 45, "tutti i modelli");
                field = Field::Output;
                break;
            }
            case Field::Output: {
                EditResult r = EditField(p, 20, 60, 1, kInteger, "1");
                if (r.exit == kExitUp) {
                    field = Field::Key;
                    break;
                }
                s.output = int(Val(r.text));
                if (s.output == 1 || s.output == 2) field = Field::Done;
                else con.Beep();
                break;
            }
            // The loop condition ends the loop first; the case only completes the switch.
            case Field::Done: break;
        }
    }
    // Both listings advance s.from themselves and stop once it passes s.to: 5 to 7 reads records
    // 5, 6 and 7.
    if (s.output == 1) ScreenListing(a, s);
    else PrintedListing(a, s);
}

}  // namespace tvk
