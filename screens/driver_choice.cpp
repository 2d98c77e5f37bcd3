#include "screens/driver_choice.h"

#include <cmath>
#include <cstdint>

#include "toolkit/number_format.h"
#include "toolkit/prompt_line.h"

namespace tvk {

namespace {

constexpr std::string_view kNoSuchCode = " codice inesistente - premi <RETURN> ";
constexpr std::string_view kConfirm = "confermi (s/n) :";
constexpr int kCodeRow = 4, kCodeColumn = 37, kCodeWidth = 3;

// The code typed in the code field, 0 refused; false after Esc.
bool AskCode(Platform& p, Driver& d, long& code) {
    for (;;) {
        const EditResult r = EditField(p, kCodeRow, kCodeColumn, kCodeWidth, kInteger, NumText(float(d.code)));
        if (r.exit == kExitEsc) return false;
        code = std::lround(Val(r.text));
        d.code = int16_t(code);  // three digits at most: it fits
        if (code != 0) return true;
        p.console.Beep();
    }
}

}  // namespace

bool ChooseDriverByCode(Platform& p, TrappedArchive& archive, Driver& d, const DriverChoice& how) {
    for (;;) {
        ShowHint(p, kEscHint);
        long code = 0;
        if (!AskCode(p, d, code)) return false;

        if (!archive.IsOpen()) archive.OpenForReading(p.settings, how.open_place);
        // The whole record becomes the driver, found or not: after a miss
        // the code field offers the code that the record holds.  The values
        // derived from the record keep theirs.
        const RecordRead got = archive.Read(code, how.read_place);
        static_cast<DriverRecord&>(d) = got.record;
        if (!got.found) {
            do p.console.Beep();
            while (WaitForEnter(p, kNoSuchCode) != kExitEnter);
            continue;
        }
        ClearPromptLine(p);
        ShowDriverPanel(p.console, d, how.panel);
        if (ConfirmPrompt(p, kConfirm)) return true;
        ClearDriver(d, how.kept);
        ShowDriverPanel(p.console, d, how.panel);
    }
}

}  // namespace tvk
