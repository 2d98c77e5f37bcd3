// The data-sheet form: the user types whichever quantities the maker gives
// and the entry's steps branch past those that follow from them.  The form
// edits the field each step names and shows what the step shows.
#include "design/sheet_steps.h"
#include "programs/tvkarch/form_fields.h"
#include "programs/tvkarch/sequences.h"
#include "toolkit/number_format.h"

namespace tvk {

namespace {

// The form's field of each entry field, in the order of SheetField.
constexpr const FormField* kFormFields[] = {
    &sheet::DE,  &sheet::FS,  &sheet::RE,  &sheet::ZN,  &sheet::MS, &sheet::VAS, &sheet::CMS, &sheet::PA,
    &sheet::XC,  &sheet::QTS, &sheet::QMS, &sheet::QES, &sheet::BL, &sheet::PO,  &sheet::V,   &sheet::SPL,
};

const FormField& FormFieldOf(SheetField f) { return *kFormFields[int(f)]; }

SheetValues EntryValues(const Arch& a) {
    return {static_cast<const Driver&>(a.d), a.d.ZN, a.CmsFromPaXcFlag, a.BlFromPoVFlag};
}

void TakeEntryValues(Arch& a, const SheetValues& v) {
    TakeDriver(a.d, v.driver);
    a.d.ZN = v.ZN;
    a.CmsFromPaXcFlag = v.CmsFromPaXcFlag;
    a.BlFromPoVFlag = v.BlFromPoVFlag;
}

void Show(Arch& a, const SheetEffects& effects) {
    Console& con = a.p.console;
    for (const SheetEffect& e : effects) {
        const FormField& f = FormFieldOf(e.field);
        switch (e.kind) {
            case SheetEffect::Beep: con.Beep(); break;
            case SheetEffect::Write: WriteValue(a, f, e.value); break;
            case SheetEffect::WriteZero:
                con.SetAttr(kNormal);
                con.PrintAt(f.row, f.column, Using(f.pattern, 0));
                break;
        }
    }
}

// The number the field showed as its edit began: the leading blank and the
// six characters of its number text.
float Shown(float started_from) { return Val(NumText(started_from).substr(0, 7)); }

}  // namespace

SequenceEnd RunSheetSequence(Arch& a) {
    SheetStep step = kFirstSheetStep;
    for (;;) {
        if (step == SheetStep::Model) return SequenceEnd::BackToModel;
        if (step == SheetStep::Closing) return SequenceEnd::Complete;
        const FormField& f = FormFieldOf(FieldOf(step));
        const float started_from = ValueOf(a, f);
        const EditResult r = EditValue(a, f);
        if (r.exit == kExitUp) {
            step = UpFrom(step);
            continue;
        }
        const SheetMove move = AdvanceSheet(step, {Val(r.text), Shown(started_from)}, EntryValues(a), a.pi);
        TakeEntryValues(a, move.values);
        Show(a, move.effects);
        if (move.failure) throw *move.failure;
        step = move.next;
    }
}

}  // namespace tvk
