// Deleting a driver: its code, the panel with its values, the confirmation,
// and the empty record written in its place.
#include "archive/driver_panel.h"
#include "programs/tvkarch/code_field.h"
#include "programs/tvkarch/jobs.h"
#include "programs/tvkarch/places.h"
#include "toolkit/prompt_line.h"

namespace tvk {

void RunDeleteJob(Arch& a) {
    using namespace arch_places;
    Console& con = a.p.console;
    a.frame.title = kTitleDelete;
    a.frame.DrawFrame();
    ShowDriverPanel(con, a.d, PanelForm::Archive);
    for (;;) {
        ShowHint(a.p, kEscHint);
        if (!EditCode(a)) return;
        if (a.archive.RecordIO(a.d.code, kRecordRead, kDeleteRead) != 0) {
            WaitUntilEnter(a, kCodeMissing);
            continue;
        }
        ClearPromptLine(a.p);
        ShowDriverPanel(con, a.d, PanelForm::Archive);
        if (ConfirmPrompt(a.p, "confermi cancellazione (s/n) :")) {
            const long number = a.d.code;
            a.d.code = 0;
            ClearDriverData(a);
            SaveChecked(a, number, SaveOver::LoadedRecord, kDeleteWrite);
        } else {
            ClearDriverData(a);
        }
        ShowDriverPanel(con, a.d, PanelForm::Archive);
    }
}

}  // namespace tvk
