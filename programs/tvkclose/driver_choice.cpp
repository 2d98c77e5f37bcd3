// The driver choice: the code field, the record read, the confirmation.
#include <cmath>
#include <cstdint>

#include "archive/driver_model.h"
#include "archive/driver_panel.h"
#include "programs/tvkclose/design_screens.h"
#include "programs/tvkclose/design_steps.h"
#include "programs/tvkclose/places.h"
#include "toolkit/number_format.h"
#include "toolkit/prompt_line.h"

namespace tvk {

namespace {

constexpr std::string_view kNoSuchCode = " codice inesistente - premi <RETURN> ";
constexpr std::string_view kConfirm = "confermi (s/n) :";
constexpr int kCodeRow = 4, kCodeColumn = 37, kCodeWidth = 3;

// The code typed in the code field, 0 refused; nothing after Esc.  The
// typed code becomes the driver's code at once: a refused 0, or a code whose
// read fails, is what the field offers next.
std::optional<long> AskCode(ClosedBoxDesign& w) {
    for (;;) {
        const EditResult r =
            EditField(w.p, kCodeRow, kCodeColumn, kCodeWidth, kInteger, NumText(float(w.driver.code)));
        if (r.exit == kExitEsc) return std::nullopt;
        const long code = std::lround(Val(r.text));
        w.driver.code = int16_t(code);  // three digits at most: it fits
        if (code != 0) return code;
        w.p.console.Beep();
    }
}

}  // namespace

Step ChooseDriver(ClosedBoxDesign& w) {
    Platform& p = w.p;
    for (;;) {
        w.frame.ShowSectionTitle(close_titles::kDriverChoice);
        ShowHint(p, kEscHint);
        const std::optional<long> code = AskCode(w);
        if (!code) return Step::Leave;

        // An archive that could not be opened at start is tried again here.
        if (!w.archive.IsOpen()) w.archive.Open(p.settings, close_places::kOpenArchive);
        // The whole record is loaded, found or not: after a miss the code
        // field offers the code that the record holds.
        if (w.archive.RecordIO(*code, kRecordRead, close_places::kReadDriver)) {
            do p.console.Beep();
            while (WaitForEnter(p, kNoSuchCode) != kExitEnter);
            continue;
        }
        ClearPromptLine(p);
        ShowDriverPanel(p.console, w.driver, PanelForm::Close);
        if (!ConfirmPrompt(p, kConfirm)) {
            ResetDriver(w.driver);
            ShowDriverPanel(p.console, w.driver, PanelForm::Close);
            continue;
        }
        // The panel keeps the values as read; the design works with the
        // compliance, volume, force factor and level that follow from the
        // mass, the resonance and the electrical Q.
        DeriveAreaComplianceVolumeFromMass(w.driver, w.pi, close_places::kDeriveDriver);
        DeriveForceFactorSensitivityQesRoute(w.driver, w.pi, close_places::kDeriveDriver);
        return Step::BoxChoice;
    }
}

}  // namespace tvk
