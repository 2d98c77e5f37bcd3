// The bench-measurement form: the coil resistance, the impedance peak and
// its half-power points, the added-mass test and the cone diameter, with
// each derived value shown as soon as its readings are complete.
#include <iterator>

#include "domain/bench_derivation.h"
#include "domain/driver_model.h"
#include "programs/tvkarch/form_fields.h"
#include "programs/tvkarch/places.h"
#include "programs/tvkarch/sequences.h"
#include "toolkit/number_format.h"

namespace tvk {

namespace {

using namespace arch_places;

// A derived value taken into the current driver and written at its field.
void ShowDerived(Arch& a, const FormField& f, float value) {
    ValueOf(a, f) = value;
    WriteValue(a, f);
}

// Z(1/2), the impedance at the half-power points: sqrt(ZM * RE).
void ShowHalfPowerImpedance(Arch& a) {
    ArchDriver& d = a.d;
    ShowDerived(a, bench::Z12, HalfPowerImpedance(d.ZM, d.RE, kBenchHalfImpedance));
}

// The three Q factors from the bandwidth ratio k = FS / (F2 - F1).
void QFactors(Arch& a) {
    ArchDriver& d = a.d;
    const BenchQFactors q = QFactorsFromImpedance(d.RE, d.FS, d.ZM, d.Z12, d.F1, d.F2, kBenchQ);
    ShowDerived(a, bench::QMS, q.QMS);
    ShowDerived(a, bench::QES, q.QES);
    ShowDerived(a, bench::QTS, q.QTS);
}

// Compliance and moving mass from the resonance shift that the added mass
// MA causes, then the force factor.
void ComplianceMassForce(Arch& a) {
    ArchDriver& d = a.d;
    const AddedMassTest t = ComplianceAndMassFromAddedMass(d.RE, d.FS, d.QES, d.MA, d.FM, a.pi, kBenchMass);
    d.MSKG = t.MSKG;
    ShowDerived(a, bench::CMS, t.CMS);
    ShowDerived(a, bench::MS, t.MS);
    ShowDerived(a, bench::BL, t.BL);
}

// The piston area, then force factor, pressure and level from QES.
void Sensitivity(Arch& a) {
    a.d.SD = PistonArea(a.d.DE, a.pi, kBenchLevel);
    TakeDriver(a.d, DeriveForceFactorSensitivityQesRoute(a.d, a.pi, kBenchLevel));
    WriteValue(a, bench::SPL);
}

struct BenchStep {
    const FormField* field;
    bool (*refused)(const ArchDriver&);
    void (*then)(Arch&);
};

// In order; the up arrow goes to the step before (from the first, to the
// model field).
constexpr BenchStep kSteps[] = {
    {&bench::RE, [](const ArchDriver& d) { return d.RE == 0; }, nullptr},
    {&bench::FS, [](const ArchDriver& d) { return d.FS == 0; }, nullptr},
    {&bench::ZM, [](const ArchDriver& d) { return d.ZM <= d.RE; }, ShowHalfPowerImpedance},
    {&bench::F1, [](const ArchDriver& d) { return d.F1 == 0 || d.F1 >= d.FS; }, nullptr},
    {&bench::F2, [](const ArchDriver& d) { return d.F2 == 0 || d.F2 <= d.FS; }, QFactors},
    {&bench::MA, [](const ArchDriver& d) { return d.MA == 0; }, nullptr},
    {&bench::FM, [](const ArchDriver& d) { return d.FM == 0 || d.FM >= d.FS; }, ComplianceMassForce},
    {&bench::DE, [](const ArchDriver& d) { return d.DE == 0; }, Sensitivity},
};

}  // namespace

SequenceEnd RunBenchSequence(Arch& a) {
    int i = 0;
    while (i < int(std::size(kSteps))) {
        const BenchStep& s = kSteps[i];
        EditResult r = EditValue(a, *s.field);
        if (r.exit == kExitUp) {
            if (i == 0) return SequenceEnd::BackToModel;
            --i;
            continue;
        }
        // The value is kept even when refused: the field is edited again
        // from it.
        ValueOf(a, *s.field) = Val(r.text);
        if (s.refused(a.d)) {
            a.p.console.Beep();
            continue;
        }
        WriteValue(a, *s.field);
        if (s.then) s.then(a);
        ++i;
    }
    return SequenceEnd::Complete;
}

}  // namespace tvk
