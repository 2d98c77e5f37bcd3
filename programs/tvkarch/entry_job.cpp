// The insertion and modification jobs: the opening of the form with its code
// and model fields, the field sequence, the closing question and the save.
#include "design/sheet_save.h"
#include "programs/tvkarch/code_field.h"
#include "programs/tvkarch/current_record.h"
#include "programs/tvkarch/form_fields.h"
#include "programs/tvkarch/jobs.h"
#include "programs/tvkarch/places.h"
#include "programs/tvkarch/sequences.h"
#include "programs/tvkarch/styles.h"
#include "screens/driver_panel.h"
#include "toolkit/prompt_line.h"

namespace tvk {

namespace {

using namespace arch_places;

enum class FormStep { Open, Code, Model, Fields, Closing, Save };

struct EntryForm {
    bool modify;  // job 2: the data-sheet form on a stored driver
    bool bench;   // insertion by bench measurements
    std::string_view title;
};

void DrawForm(Arch& a, const EntryForm& form) {
    if (form.bench) DrawBenchForm(a);
    else DrawSheetForm(a);
}

// The code step: a code not yet in use for an insertion, a stored driver
// (loaded and shown) for a modification.  False on Esc.
bool CodeStep(Arch& a, const EntryForm& form) {
    for (;;) {
        ShowHint(a.p, kEscHint);
        if (!EditCode(a)) return false;
        if (!form.modify) {
            if (a.archive.Read(a.d.code, kProbeCode).found) {
                WaitUntilEnter(a, kCodeExists);
                continue;
            }
            ClearPromptLine(a.p);
            return true;
        }
        if (!ReadCurrent(a, a.d.code, kReadCode).found) {
            WaitUntilEnter(a, kCodeMissing);
            continue;
        }
        ClearPromptLine(a.p);
        DrawForm(a, form);
        return true;
    }
}

// Completes the driver, shows it and asks "confermi" + title + "(s/n) :";
// on yes writes the record whose number is the current code.  A value that
// cannot be derived stops here through the trap, before anything is written.
bool SaveSequence(Arch& a, const EntryForm& form) {
    a.frame.title = form.title;
    a.frame.DrawFrame();
    const CompletedDriver completed = CompleteEnteredDriver(a.d, a.pi);
    TakeDriver(a.d, completed.driver);
    if (completed.failure) throw *completed.failure;
    ShowDriverPanel(a.p.console, a.d, kArchivePanel);
    const std::string question = "confermi" + std::string(form.title) + "(s/n) :";
    if (!ConfirmPrompt(a.p, question)) return false;
    SaveChecked(a, a.d.code, form.modify ? SaveOver::LoadedRecord : SaveOver::FreeCode, kSaveWrite);
    return true;
}

}  // namespace

void RunEntryJob(Arch& a) {
    const bool modify = a.job == kJobModify;
    const EntryForm form{modify, !modify && a.option == kBench, modify ? kTitleModify : kTitleInsert};
    FormStep step = FormStep::Open;
    for (;;) {
        switch (step) {
            case FormStep::Open:
                a.frame.title = form.title;
                a.frame.DrawFrame();
                DrawForm(a, form);
                step = FormStep::Code;
                break;
            case FormStep::Code:
                if (!CodeStep(a, form)) return;
                step = FormStep::Model;
                break;
            case FormStep::Model: {
                ShowHint(a.p, kFieldHint);
                EditResult r = EditField(a.p, 4, 58, kModelLength, kText, a.d.model);
                if (r.exit == kExitUp) {
                    step = FormStep::Code;
                } else {
                    a.d.model = r.text;
                    step = FormStep::Fields;
                }
                break;
            }
            case FormStep::Fields: {
                SequenceEnd end = form.bench ? RunBenchSequence(a) : RunSheetSequence(a);
                step = end == SequenceEnd::BackToModel ? FormStep::Model : FormStep::Closing;
                break;
            }
            case FormStep::Closing:
                if (ConfirmPrompt(a.p, "confermi (s/n) :")) {
                    step = FormStep::Save;
                } else if (!form.modify) {
                    step = FormStep::Model;
                } else {
                    // The loaded values are thrown away: the form shows an
                    // empty driver under the same code.
                    ClearDriverData(a);
                    DrawForm(a, form);
                    step = FormStep::Code;
                }
                break;
            case FormStep::Save:
                if (SaveSequence(a, form)) ClearDriverData(a);
                step = FormStep::Open;
                break;
        }
    }
}

}  // namespace tvk
