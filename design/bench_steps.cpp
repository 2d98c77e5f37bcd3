/*
 * Takes the bench entry forward one reading at a time. The step picks a rule from a table: the
 * field to store into, the test that refuses the reading, and the computation, if any, that the
 * reading completes. Computations work on a shared Move, storing derived values and recording what
 * the form shows, in order. They use results of earlier steps, so the caller passes the values of
 * one move into the next; nothing is kept here between calls.
 */
#include "design/bench_steps.h"

#include <iterator>

#include "domain/bench_derivation.h"
#include "domain/driver_model.h"

namespace tvk {

namespace {

using namespace bench_places;
using F = BenchField;

struct Move {
    BenchMove m;
    float pi;

    BenchValues& v() { return m.values; }
    // Copies the value as it stands now, so the field must be set before this is called.
    void Show(F f) { m.effects.Add({BenchEffect::Write, f, ValueOf(m.values, f)}); }
    void SetAndShow(F f, float value) {
        ValueOf(m.values, f) = value;
        Show(f);
    }
};

// Z(1/2), the impedance at the half-power points: sqrt(ZM * RE).
void HalfPowerImpedanceOf(Move& s) { s.SetAndShow(F::Z12, HalfPowerImpedance(s.v().ZM, s.v().driver.RE, kHalfImpedance)); }

// The three Q factors from the bandwidth ratio k = FS / (F2 - F1).
void QFactors(Move& s) {
    const BenchValues& v = s.v();
    const BenchQFactors q = QFactorsFromImpedance(v.driver.RE, v.driver.FS, v.ZM, v.Z12, v.F1, v.F2, kQ);
    s.SetAndShow(F::QMS, q.QMS);
    s.SetAndShow(F::QES, q.QES);
    s.SetAndShow(F::QTS, q.QTS);
}

// Compliance and moving mass from the resonance shift that the added mass
// MA causes, then the force factor.
void ComplianceMassForce(Move& s) {
    Driver& d = s.v().driver;
    const AddedMassTest t = ComplianceAndMassFromAddedMass(d.RE, d.FS, d.QES, d.MA, s.v().FM, s.pi, kMass);
    // MSKG has no BenchField, so it is stored without an effect.
    d.MSKG = t.MSKG;
    s.SetAndShow(F::CMS, t.CMS);
    s.SetAndShow(F::MS, t.MS);
    s.SetAndShow(F::BL, t.BL);
}

// The piston area, then force factor, pressure and level from QES.
void Sensitivity(Move& s) {
    Driver& d = s.v().driver;
    // SD is stored first because the next call receives the whole driver.
    d.SD = PistonArea(d.DE, s.pi, kLevel);
    d = DeriveForceFactorSensitivityQesRoute(d, s.pi, kLevel);
    s.Show(F::SPL);
}

// A null `then` means the reading completes nothing yet. A step may record at most four effects,
// the capacity of BenchEffects, which does not check; F2 and FM reach it with the reading and
// three derived values.
struct BenchRule {
    F field;
    bool (*refused)(const BenchValues&);
    std::string_view refusal;
    void (*then)(Move&);
};

// B1 to B8 in order; the up arrow goes to the step before (from the first,
// to the model field).
constexpr BenchRule kRules[] = {
    {F::RE, [](const BenchValues& v) { return v.driver.RE == 0; }, "the coil resistance must be given", nullptr},
    {F::FS, [](const BenchValues& v) { return v.driver.FS == 0; }, "the resonance must be given", nullptr},
    {F::ZM, [](const BenchValues& v) { return v.ZM <= v.driver.RE; }, "the impedance at the resonance must exceed RE",
     HalfPowerImpedanceOf},
    {F::F1, [](const BenchValues& v) { return v.F1 == 0 || v.F1 >= v.driver.FS; },
     "the lower half-power frequency must lie below FS", nullptr},
    {F::F2, [](const BenchValues& v) { return v.F2 == 0 || v.F2 <= v.driver.FS; },
     "the upper half-power frequency must lie above FS", QFactors},
    {F::MA, [](const BenchValues& v) { return v.driver.MA == 0; }, "the added mass must be given", nullptr},
    {F::FM, [](const BenchValues& v) { return v.FM == 0 || v.FM >= v.driver.FS; },
     "the resonance with the added mass must lie below FS", ComplianceMassForce},
    {F::DE, [](const BenchValues& v) { return v.driver.DE == 0; }, "the cone diameter must be given", Sensitivity},
};

// B1 gives index 0 and B8 index 7; Model and Closing fall outside the table and must not be
// passed.
const BenchRule& RuleOf(BenchStep step) { return kRules[int(step) - int(BenchStep::B1)]; }

// Indexed by BenchField, so the order must match the enumeration.
constexpr std::string_view kNames[] = {"RE", "FS",  "ZM", "Z(1/2)", "F1", "F2", "QMS", "QES",
                                       "QTS", "MA", "FM", "CMS",   "MS", "BL", "DE",  "SPL"};

}  // namespace

std::string_view NameOf(BenchField field) { return kNames[int(field)]; }

BenchField FieldOf(BenchStep step) { return RuleOf(step).field; }

// Relies on consecutive enumerators: B4 gives B3.
BenchStep UpFrom(BenchStep step) { return BenchStep(int(step) - 1); }

float& ValueOf(BenchValues& v, BenchField field) {
    switch (field) {
        case F::RE: return v.driver.RE;
        case F::FS: return v.driver.FS;
        case F::ZM: return v.ZM;
        case F::Z12: return v.Z12;
        case F::F1: return v.F1;
        case F::F2: return v.F2;
        case F::QMS: return v.driver.QMS;
        case F::QES: return v.driver.QES;
        case F::QTS: return v.driver.QTS;
        case F::MA: return v.driver.MA;
        case F::FM: return v.FM;
        case F::CMS: return v.driver.CMS;
        case F::MS: return v.driver.MS;
        case F::BL: return v.driver.BL;
        case F::DE: return v.driver.DE;
        case F::SPL: return v.driver.SPL;
    }
    // Reached only by a value outside the enumeration.
    return v.driver.SPL;
}

BenchMove AdvanceBench(BenchStep step, float reading, BenchValues values, float pi) {
    const BenchRule& rule = RuleOf(step);
    // `next` starts as the current step, so a refusal or failure stays there without setting it.
    Move s{{step, std::move(values), {}, {}, std::nullopt}, pi};
    ValueOf(s.v(), rule.field) = reading;
    // The test reads the stored value beside earlier ones: with FS at 50, an F1 of 60 is refused
    // at B4, while 40 leads on to B5.
    if (rule.refused(s.v())) {
        s.m.effects.Add({BenchEffect::Beep, rule.field, reading});
        s.m.refusal = rule.refusal;
        // A member is not moved implicitly on return; without std::move it would be copied.
        return std::move(s.m);
    }
    s.Show(rule.field);
    try {
        if (rule.then) rule.then(s);
    } catch (const Failure& f) {
        s.m.failure = f;
        return std::move(s.m);
    }
    // Reached only when nothing failed; after B8 this gives Closing.
    s.m.next = BenchStep(int(step) + 1);
    return std::move(s.m);
}

}  // namespace tvk
