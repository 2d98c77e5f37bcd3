// The bench-measurement form: the coil resistance, the impedance peak and
// its half-power points, the added-mass test and the cone diameter, with
// each derived value shown as soon as its readings are complete.
#include <iterator>

#include "domain/driver_model.h"
#include "programs/tvkarch/form_fields.h"
#include "programs/tvkarch/places.h"
#include "programs/tvkarch/sequences.h"
#include "core/checked_math.h"
#include "toolkit/number_format.h"

namespace tvk {

namespace {

using namespace arch_places;

constexpr float kQuarterMillion = 250000.0f;  // grams and mm/N from Hz and g

// Z(1/2), the impedance at the half-power points: sqrt(ZM * RE).
void HalfPowerImpedance(Arch& a) {
    ArchDriver& d = a.d;
    d.Z12 = Sqrt(Mul(d.ZM, d.RE, kBenchHalfImpedance), kBenchHalfImpedance);
    WriteValue(a, bench::Z12);
}

// The three Q factors from the bandwidth ratio k = FS / (F2 - F1).
void QFactors(Arch& a) {
    ArchDriver& d = a.d;
    const int at = kBenchQ;
    const float k = Div(d.FS, Fin(d.F2 - d.F1, at), at);
    d.QMS = Mul(Sqrt(Div(d.ZM, d.RE, at), at), k, at);
    d.QES = Mul(Div(k, Fin(d.ZM - d.RE, at), at), d.Z12, at);
    d.QTS = Mul(Sqrt(Div(d.RE, d.ZM, at), at), k, at);
    WriteValue(a, bench::QMS);
    WriteValue(a, bench::QES);
    WriteValue(a, bench::QTS);
}

// Compliance and moving mass from the resonance shift that the added mass
// MA causes, then the force factor.
void ComplianceMassForce(Arch& a) {
    ArchDriver& d = a.d;
    const int at = kBenchMass;
    const float fs2 = Mul(d.FS, d.FS, at);
    const float fm2 = Mul(d.FM, d.FM, at);
    const float pi2 = Mul(a.pi, a.pi, at);
    const float denominator = Mul(Mul(Mul(pi2, fs2, at), fm2, at), d.MA, at);
    d.CMS = Mul(Div(Fin(fs2 - fm2, at), denominator, at), kQuarterMillion, at);
    d.MS = Div(kQuarterMillion, Mul(Mul(fs2, pi2, at), d.CMS, at), at);
    d.MSKG = Div(d.MS, 1000.0f, at);
    const float base = Mul(Div(Mul(d.RE, d.RE, at), Mul(Mul(d.QES, d.QES, at), d.CMS, at), at), d.MS, at);
    d.BL = Pow(base, 0.25f, at);
    WriteValue(a, bench::CMS);
    WriteValue(a, bench::MS);
    WriteValue(a, bench::BL);
}

// The piston area, then force factor, pressure and level from QES.
void Sensitivity(Arch& a) {
    PistonArea(a.d, a.pi, kBenchLevel);
    DeriveForceFactorSensitivityQesRoute(a.d, a.pi, kBenchLevel);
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
    {&bench::ZM, [](const ArchDriver& d) { return d.ZM <= d.RE; }, HalfPowerImpedance},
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
