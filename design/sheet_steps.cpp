#include "design/sheet_steps.h"

#include "domain/data_sheet_derivation.h"
#include "domain/driver_model.h"

namespace tvk {

namespace {

using namespace sheet_places;
using S = SheetStep;
using F = SheetField;

// The move being made: the values, what is shown, and why it holds.
struct Move {
    SheetMove m;
    SheetEntry entry;
    float pi;

    Driver& d() { return m.values.driver; }
    float Value(F f) { return ValueOf(m.values, f); }
    void Beep() { m.effects.Add({SheetEffect::Beep, F::DE, 0}); }
    void Show(F f) { m.effects.Add({SheetEffect::Write, f, Value(f)}); }
    void ShowZero(F f) { m.effects.Add({SheetEffect::WriteZero, f, 0}); }
    void SetAndShow(F f, float v) {
        ValueOf(m.values, f) = v;
        Show(f);
    }
    S Hold(SheetHold why, S back) {
        m.hold = why;
        return back;
    }
};

// The update of a tie when its field is left: the value stays tied to its
// measurement when the field is left at 0, or left tied at the value it
// showed.
bool Tie(bool tied, const SheetEntry& e) { return e.value == 0 || (tied && e.value == e.shown); }

// D1, D2, D8: a value that must be given; written, then on.
S Required(Move& s, F f, SheetHold why, S step, S next) {
    if (s.Value(f) == 0) {
        s.Beep();
        return s.Hold(why, step);
    }
    s.Show(f);
    return next;
}

S DiameterStep(Move& s) { return Required(s, F::DE, SheetHold::NoDiameter, S::D1, S::D2); }
S ResonanceStep(Move& s) { return Required(s, F::FS, SheetHold::NoResonance, S::D2, S::D3); }

// D3, D4: the coil resistance, else three quarters of the nominal
// impedance; a resistance given clears the impedance.
S ResistanceStep(Move& s) {
    if (s.d().RE == 0) return S::D4;
    s.m.values.ZN = 0;
    s.Show(F::RE);
    s.Show(F::ZN);
    return S::D5;
}

S NominalImpedanceStep(Move& s) {
    if (s.m.values.ZN == 0) return s.Hold(SheetHold::NoResistance, S::D3);
    s.d().RE = CoilResistanceFromNominal(s.m.values.ZN, kResistance);
    s.Show(F::RE);
    s.Show(F::ZN);
    return S::D5;
}

// D5: the mass decides; the volume and compliance places show 0, the
// values themselves stay as they are.
S MassStep(Move& s) {
    s.d().MSKG = MassInKilograms(s.d().MS, kMass);
    s.Show(F::MS);
    if (s.d().MS == 0) return S::D6;
    for (F f : {F::VAS, F::CMS, F::PA, F::XC}) s.ShowZero(f);
    return S::D10;
}

// D6: the volume gives the compliance and the mass.
S VolumeStep(Move& s) {
    s.Show(F::VAS);
    if (s.d().VAS == 0) return S::D7;
    s.d() = DeriveAreaComplianceVolume(s.d(), s.pi, kMass);
    return S::D10;
}

// D7: a compliance given, and not the one tied to the weight test, unties
// it and clears the test; else the test is asked.
S ComplianceStep(Move& s) {
    bool& tied = s.m.values.CmsFromPaXcFlag;
    tied = Tie(tied, s.entry);
    s.Show(F::CMS);
    if (tied || s.d().CMS == 0) return S::D8;
    s.SetAndShow(F::PA, 0);
    s.SetAndShow(F::XC, 0);
    s.d() = DeriveAreaComplianceVolume(s.d(), s.pi, kCompliance);
    return S::D10;
}

S WeightStep(Move& s) { return Required(s, F::PA, SheetHold::NoWeight, S::D8, S::D9); }

// D9: the displacement under the weight gives the compliance (not shown).
S DisplacementStep(Move& s) {
    if (s.d().XC == 0) {
        s.Beep();
        return s.Hold(SheetHold::NoDisplacement, S::D9);
    }
    s.Show(F::XC);
    s.d().CMS = ComplianceFromWeight(s.d().XC, s.d().PA, kCompliance);
    s.d() = DeriveAreaComplianceVolume(s.d(), s.pi, kCompliance);
    return S::D10;
}

// D10: any total Q is taken.
S TotalQStep(Move& s) {
    s.Show(F::QTS);
    return S::D11;
}

// D11: two Q factors close the entry.
S MechanicalQStep(Move& s) {
    Driver& d = s.d();
    s.Show(F::QMS);
    if (d.QMS != 0 && d.QMS <= d.QTS) {
        s.Beep();
        return s.Hold(SheetHold::QmsNotAboveQts, S::D11);
    }
    if (d.QTS == 0 && d.QMS == 0) {
        s.Beep();
        return s.Hold(SheetHold::NoQFactor, S::D10);
    }
    if (d.QTS != 0 && d.QMS != 0) {
        d.QES = QesFromQtsQms(d.QTS, d.QMS, kQ);
        return S::Closing;
    }
    return S::D12;
}

// D12: the electrical Q with the total or the mechanical one closes the
// entry; without it the force factor is asked.
S ElectricalQStep(Move& s) {
    Driver& d = s.d();
    if (d.QES != 0 && d.QES == d.QTS) {
        s.Beep();
        return s.Hold(SheetHold::QesEqualsQts, S::D12);
    }
    s.Show(F::QES);
    if (d.QTS != 0 && d.QES != 0) {
        d.QMS = QmsFromQtsQes(d.QTS, d.QES, kQ);
        return S::Closing;
    }
    return d.QES != 0 ? S::Closing : S::D13;
}

// D13: a force factor given, and not the one tied to the balance test,
// unties it and clears the test and the level; else the test is asked.
S ForceFactorStep(Move& s) {
    bool& tied = s.m.values.BlFromPoVFlag;
    tied = Tie(tied, s.entry);
    s.Show(F::BL);
    if (tied) return S::D14;
    s.SetAndShow(F::PO, 0);
    s.SetAndShow(F::V, 0);
    s.SetAndShow(F::SPL, 0);
    if (s.d().QTS != 0) s.d() = ForceFactorCompletion(s.d(), s.pi, kForceFactor);
    return S::Closing;
}

// D14: no weight, no force factor: on to the level.
S BalanceWeightStep(Move& s) {
    s.Show(F::PO);
    if (s.d().PO != 0) return S::D15;
    s.SetAndShow(F::V, 0);
    s.SetAndShow(F::BL, 0);
    return S::D16;
}

// D15: the weight over the voltage that balances it gives the force factor
// (not shown), and with it the electrical Q.
S BalanceVoltageStep(Move& s) {
    Driver& d = s.d();
    if (d.V == 0) {
        s.Beep();
        s.Show(F::V);
        s.Show(F::BL);
        return S::D16;
    }
    s.Show(F::V);
    d.BL = ForceFactorFromBalance(d.PO, d.V, d.RE, kForceFactor);
    if (d.QTS != 0) d = ForceFactorCompletion(d, s.pi, kForceFactor);
    else d.QES = QesFromForceFactor(d, s.pi, kForceFactor);
    return S::Closing;
}

// D16: the level; none sends the entry back to the electrical Q.
S LevelStep(Move& s) {
    s.Show(F::SPL);
    if (s.d().SPL == 0) return s.Hold(SheetHold::NoForceFactorOrLevel, S::D12);
    if (s.d().QTS != 0) s.d() = SensitivityCompletion(s.d(), s.pi, kLevel);
    return S::Closing;
}

struct StepRule {
    F field;
    S up;
    S (*advance)(Move&);
};

// Indexed by step, from D1.
constexpr StepRule kRules[] = {
    {F::DE, S::Model, DiameterStep},       {F::FS, S::D1, ResonanceStep},
    {F::RE, S::D2, ResistanceStep},        {F::ZN, S::D3, NominalImpedanceStep},
    {F::MS, S::D3, MassStep},              {F::VAS, S::D5, VolumeStep},
    {F::CMS, S::D6, ComplianceStep},       {F::PA, S::D7, WeightStep},
    {F::XC, S::D8, DisplacementStep},      {F::QTS, S::D5, TotalQStep},
    {F::QMS, S::D10, MechanicalQStep},     {F::QES, S::D11, ElectricalQStep},
    {F::BL, S::D12, ForceFactorStep},      {F::PO, S::D13, BalanceWeightStep},
    {F::V, S::D14, BalanceVoltageStep},    {F::SPL, S::D13, LevelStep},
};

const StepRule& RuleOf(S step) { return kRules[int(step) - int(S::D1)]; }

constexpr SheetHoldReason kReasons[] = {
    {"", ""},
    {"DE", "the data-sheet entry needs the cone diameter (DE or Sd)"},
    {"FS", "the data-sheet entry needs the resonance frequency"},
    {"RE", "the data-sheet entry needs the coil resistance, or the nominal impedance ZN"},
    {"PA", "with none of MS, VAS and CMS the entry needs the weight PA and its displacement XC"},
    {"XC", "with none of MS, VAS and CMS the entry needs the displacement XC under PA"},
    {"QMS", "the entry takes QMS only above QTS"},
    {"QTS", "the entry needs QTS or QMS (or both)"},
    {"QES", "the entry takes QES only when it differs from QTS"},
    {"SPL", "the entry needs one of QES, BL, PO with V, or SPL besides QTS or QMS"},
};

}  // namespace

std::string_view NameOf(SheetField field) {
    constexpr std::string_view kNames[] = {"DE", "FS",  "RE",  "ZN",  "MS", "VAS", "CMS", "PA",
                                           "XC", "QTS", "QMS", "QES", "BL", "PO",  "V",   "SPL"};
    return kNames[int(field)];
}

SheetField FieldOf(SheetStep step) { return RuleOf(step).field; }

SheetStep UpFrom(SheetStep step) { return RuleOf(step).up; }

float& ValueOf(SheetValues& values, SheetField field) {
    Driver& d = values.driver;
    switch (field) {
        case F::DE: return d.DE;
        case F::FS: return d.FS;
        case F::RE: return d.RE;
        case F::ZN: return values.ZN;
        case F::MS: return d.MS;
        case F::VAS: return d.VAS;
        case F::CMS: return d.CMS;
        case F::PA: return d.PA;
        case F::XC: return d.XC;
        case F::QTS: return d.QTS;
        case F::QMS: return d.QMS;
        case F::QES: return d.QES;
        case F::BL: return d.BL;
        case F::PO: return d.PO;
        case F::V: return d.V;
        case F::SPL: break;
    }
    return d.SPL;
}

SheetHoldReason ReasonOf(SheetHold hold) { return kReasons[int(hold)]; }

SheetMove AdvanceSheet(SheetStep step, SheetEntry entry, SheetValues values, float pi) {
    Move s{{step, std::move(values), {}, SheetHold::None, std::nullopt}, entry, pi};
    const StepRule& rule = RuleOf(step);
    // The value is stored before it is checked: a field refused is edited
    // again from the value refused.
    ValueOf(s.m.values, rule.field) = entry.value;
    try {
        s.m.next = rule.advance(s);
    } catch (const Failure& f) {
        s.m.next = step;
        s.m.failure = f;
    }
    return std::move(s.m);
}

}  // namespace tvk
