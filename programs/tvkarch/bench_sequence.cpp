// The bench-measurement form: the coil resistance, the impedance peak and
// its half-power points, the added-mass test and the cone diameter.  The
// form edits the reading each step names and shows what the step shows.
#include "design/bench_steps.h"
#include "programs/tvkarch/form_fields.h"
#include "programs/tvkarch/sequences.h"
#include "toolkit/number_format.h"

namespace tvk {

namespace {

// The form's field of each bench value, in the order of BenchField.
constexpr const FormField* kFormFields[] = {
    &bench::RE,  &bench::FS, &bench::ZM, &bench::Z12, &bench::F1, &bench::F2, &bench::QMS, &bench::QES,
    &bench::QTS, &bench::MA, &bench::FM, &bench::CMS, &bench::MS, &bench::BL, &bench::DE,  &bench::SPL,
};

const FormField& FormFieldOf(BenchField f) { return *kFormFields[int(f)]; }

BenchValues EntryValues(const Arch& a) {
    return {static_cast<const Driver&>(a.d), a.d.ZM, a.d.Z12, a.d.F1, a.d.F2, a.d.FM};
}

void TakeEntryValues(Arch& a, const BenchValues& v) {
    TakeDriver(a.d, v.driver);
    a.d.ZM = v.ZM;
    a.d.Z12 = v.Z12;
    a.d.F1 = v.F1;
    a.d.F2 = v.F2;
    a.d.FM = v.FM;
}

void Show(Arch& a, const BenchEffects& effects) {
    for (const BenchEffect& e : effects) {
        if (e.kind == BenchEffect::Beep) a.p.console.Beep();
        else WriteValue(a, FormFieldOf(e.field), e.value);
    }
}

}  // namespace

SequenceEnd RunBenchSequence(Arch& a) {
    BenchStep step = kFirstBenchStep;
    for (;;) {
        if (step == BenchStep::Model) return SequenceEnd::BackToModel;
        if (step == BenchStep::Closing) return SequenceEnd::Complete;
        const EditResult r = EditValue(a, FormFieldOf(FieldOf(step)));
        if (r.exit == kExitUp) {
            step = UpFrom(step);
            continue;
        }
        const BenchMove move = AdvanceBench(step, Val(r.text), EntryValues(a), a.pi);
        TakeEntryValues(a, move.values);
        Show(a, move.effects);
        if (move.failure) throw *move.failure;
        step = move.next;
    }
}

}  // namespace tvk
