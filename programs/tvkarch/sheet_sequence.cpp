// The data-sheet form: the user types whichever quantities the maker gives
// and the sequence branches past those that follow from them.
#include "domain/data_sheet_derivation.h"
#include "domain/driver_model.h"
#include "programs/tvkarch/form_fields.h"
#include "programs/tvkarch/places.h"
#include "programs/tvkarch/sequences.h"
#include "toolkit/number_format.h"

namespace tvk {

namespace {

using namespace arch_places;

enum Step { D1 = 1, D2, D3, D4, D5, D6, D7, D8, D9, D10, D11, D12, D13, D14, D15, D16, kModel, kClosing };

struct SheetStep {
    const FormField* field;
    Step up;  // where the up arrow goes
};

// Indexed by step.
constexpr SheetStep kSteps[] = {
    {nullptr, kModel},
    {&sheet::DE, kModel}, {&sheet::FS, D1},  {&sheet::RE, D2},   {&sheet::ZN, D3},
    {&sheet::MS, D3},     {&sheet::VAS, D5}, {&sheet::CMS, D6},  {&sheet::PA, D7},
    {&sheet::XC, D8},     {&sheet::QTS, D5}, {&sheet::QMS, D10}, {&sheet::QES, D11},
    {&sheet::BL, D12},    {&sheet::PO, D13}, {&sheet::V, D14},   {&sheet::SPL, D13},
};

// The update of a tie flag when its field is left with the typed text: the
// value stays tied to its measurement when the field is left at 0, or left
// tied at the value it showed (the first seven characters of the number
// text it started from).
bool TieFlag(bool tied, const std::string& typed, float started_from) {
    const float value = Val(typed);
    const float shown = Val(NumText(started_from).substr(0, 7));
    return value == 0 || (tied && value == shown);
}

void SetAndWrite(Arch& a, const FormField& f, float v) {
    ValueOf(a, f) = v;
    WriteValue(a, f);
}

// One step, once its field was left without the up arrow and its value
// stored; returns the next step (the same step to edit the field again).
Step Advance(Arch& a, Step step, const EditResult& r, float started_from) {
    ArchDriver& d = a.d;
    Console& con = a.p.console;
    switch (step) {
        case D1:
        case D2:
            if (ValueOf(a, *kSteps[step].field) == 0) {
                con.Beep();
                return step;
            }
            WriteValue(a, *kSteps[step].field);
            return step == D1 ? D2 : D3;
        case D3:
            if (d.RE == 0) return D4;
            d.ZN = 0;
            WriteValue(a, sheet::RE);
            WriteValue(a, sheet::ZN);
            return D5;
        case D4:
            if (d.ZN == 0) return D3;
            d.RE = CoilResistanceFromNominal(d.ZN, kSheetResistance);
            WriteValue(a, sheet::RE);
            WriteValue(a, sheet::ZN);
            return D5;
        case D5:
            d.MSKG = MassInKilograms(d.MS, kSheetMass);
            WriteValue(a, sheet::MS);
            if (d.MS == 0) return D6;
            // The mass decides: the volume and compliance places show 0,
            // the values themselves stay as they are.
            for (const FormField* f : {&sheet::VAS, &sheet::CMS, &sheet::PA, &sheet::XC}) {
                con.SetAttr(kNormal);
                con.PrintAt(f->row, f->column, Using(f->pattern, 0));
            }
            return D10;
        case D6:
            WriteValue(a, sheet::VAS);
            if (d.VAS == 0) return D7;
            TakeDriver(d, DeriveAreaComplianceVolume(d, a.pi, kSheetMass));
            return D10;
        case D7:
            a.CmsFromPaXcFlag = TieFlag(a.CmsFromPaXcFlag, r.text, started_from);
            WriteValue(a, sheet::CMS);
            if (a.CmsFromPaXcFlag || d.CMS == 0) return D8;
            SetAndWrite(a, sheet::PA, 0);
            SetAndWrite(a, sheet::XC, 0);
            TakeDriver(d, DeriveAreaComplianceVolume(d, a.pi, kSheetCompliance));
            return D10;
        case D8:
        case D9:
            if (ValueOf(a, *kSteps[step].field) == 0) {
                con.Beep();
                return step;
            }
            WriteValue(a, *kSteps[step].field);
            if (step == D8) return D9;
            d.CMS = ComplianceFromWeight(d.XC, d.PA, kSheetCompliance);
            TakeDriver(d, DeriveAreaComplianceVolume(d, a.pi, kSheetCompliance));
            return D10;
        case D10:
            WriteValue(a, sheet::QTS);
            return D11;
        case D11:
            WriteValue(a, sheet::QMS);
            if (d.QMS != 0 && d.QMS <= d.QTS) {
                con.Beep();
                return D11;
            }
            if (d.QTS == 0 && d.QMS == 0) {
                con.Beep();
                return D10;
            }
            if (d.QTS != 0 && d.QMS != 0) {
                d.QES = QesFromQtsQms(d.QTS, d.QMS, kSheetQ);
                return kClosing;
            }
            return D12;
        case D12:
            if (d.QES != 0 && d.QES == d.QTS) {
                con.Beep();
                return D12;
            }
            WriteValue(a, sheet::QES);
            if (d.QTS != 0 && d.QES != 0) {
                d.QMS = QmsFromQtsQes(d.QTS, d.QES, kSheetQ);
                return kClosing;
            }
            return d.QES != 0 ? kClosing : D13;
        case D13:
            a.BlFromPoVFlag = TieFlag(a.BlFromPoVFlag, r.text, started_from);
            WriteValue(a, sheet::BL);
            if (a.BlFromPoVFlag) return D14;
            SetAndWrite(a, sheet::PO, 0);
            SetAndWrite(a, sheet::V, 0);
            SetAndWrite(a, sheet::SPL, 0);
            if (d.QTS != 0) TakeDriver(d, ForceFactorCompletion(d, a.pi, kSheetForceFactor));
            return kClosing;
        case D14:
            WriteValue(a, sheet::PO);
            if (d.PO != 0) return D15;
            SetAndWrite(a, sheet::V, 0);
            SetAndWrite(a, sheet::BL, 0);
            return D16;
        case D15:
            if (d.V == 0) {
                con.Beep();
                WriteValue(a, sheet::V);
                WriteValue(a, sheet::BL);
                return D16;
            }
            WriteValue(a, sheet::V);
            // The weight in newtons over the current V / RE.
            d.BL = ForceFactorFromBalance(d.PO, d.V, d.RE, kSheetForceFactor);
            if (d.QTS != 0) TakeDriver(d, ForceFactorCompletion(d, a.pi, kSheetForceFactor));
            else d.QES = QesFromForceFactor(d, a.pi, kSheetForceFactor);
            return kClosing;
        case D16:
            WriteValue(a, sheet::SPL);
            if (d.SPL == 0) return D12;
            if (d.QTS != 0) TakeDriver(d, SensitivityCompletion(d, a.pi, kSheetLevel));
            return kClosing;
        case kModel:
        case kClosing:
            break;
    }
    return kClosing;
}

}  // namespace

SequenceEnd RunSheetSequence(Arch& a) {
    Step step = D1;
    for (;;) {
        if (step == kModel) return SequenceEnd::BackToModel;
        if (step == kClosing) return SequenceEnd::Complete;
        const FormField& f = *kSteps[step].field;
        const float started_from = ValueOf(a, f);
        EditResult r = EditValue(a, f);
        if (r.exit == kExitUp) {
            step = kSteps[step].up;
            continue;
        }
        ValueOf(a, f) = Val(r.text);
        step = Advance(a, step, r, started_from);
    }
}

}  // namespace tvk
