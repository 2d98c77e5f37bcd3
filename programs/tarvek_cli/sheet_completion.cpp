#include "programs/tarvek_cli/sheet_completion.h"

#include "core/failure.h"
#include "domain/data_sheet_derivation.h"
#include "domain/driver_model.h"
#include "programs/tarvek_cli/closed_design.h"
#include "programs/tarvek_cli/driver_columns.h"

namespace tvk::cli {

namespace {

constexpr int kPlace = 0;

// The row's value of a column, as typed into its field (0: not given).
float Typed(const ImportedDriver& row, const char* name) {
    for (size_t i = 0; i < kValueNames.size(); ++i)
        if (std::string_view(kValueNames[i]) == name) return FromMbf(row.values[i].data());
    return 0;
}

struct Refusal {
    const char* field;
    const char* reason;
};

// The field sequence of the data-sheet form, from DE to the closing
// question, for a driver entered afresh (every value 0 and both ties to a
// measurement clear, as in a TVKARCH just started): each field asked gets
// the row's value, each field the path skips keeps 0.  A value the form
// would refuse, or a loop the form would not leave with these values, is a
// refusal.
bool RunSheetFields(const ImportedDriver& row, Driver& d, float pi, Refusal& refusal) {
    const auto refuse = [&](const char* field, const char* reason) {
        refusal = {field, reason};
        return false;
    };
    // D1, D2.
    d.DE = Typed(row, "DE");
    if (d.DE == 0) return refuse("DE", "the data-sheet entry needs the cone diameter (DE or Sd)");
    d.FS = Typed(row, "FS");
    if (d.FS == 0) return refuse("FS", "the data-sheet entry needs the resonance frequency");
    // D3, D4.
    d.RE = Typed(row, "RE");
    if (d.RE == 0) {
        const float ZN = FromMbf(row.ZN.data());
        if (ZN == 0) return refuse("RE", "the data-sheet entry needs the coil resistance, or the nominal impedance ZN");
        d.RE = CoilResistanceFromNominal(ZN, kPlace);
    }
    // D5 to D9: the mass, else the volume, else the compliance, else the
    // static compliance test.
    d.MS = Typed(row, "MS");
    d.MSKG = MassInKilograms(d.MS, kPlace);
    if (d.MS == 0) {
        d.VAS = Typed(row, "VAS");
        if (d.VAS != 0) {
            d = DeriveAreaComplianceVolume(d, pi, kPlace);
        } else {
            // A compliance typed, not 0, leaves the tie to the weight test.
            d.CMS = Typed(row, "CMS");
            if (d.CMS != 0) {
                d.PA = d.XC = 0;
                d = DeriveAreaComplianceVolume(d, pi, kPlace);
            } else {
                d.PA = Typed(row, "PA");
                if (d.PA == 0)
                    return refuse("PA",
                                  "with none of MS, VAS and CMS the entry needs the weight PA and its displacement XC");
                d.XC = Typed(row, "XC");
                if (d.XC == 0)
                    return refuse("XC", "with none of MS, VAS and CMS the entry needs the displacement XC under PA");
                d.CMS = ComplianceFromWeight(d.XC, d.PA, kPlace);
                d = DeriveAreaComplianceVolume(d, pi, kPlace);
            }
        }
    }
    // D10, D11: two Q factors close the form.
    d.QTS = Typed(row, "QTS");
    d.QMS = Typed(row, "QMS");
    if (d.QMS != 0 && d.QMS <= d.QTS) return refuse("QMS", "the entry takes QMS only above QTS");
    if (d.QTS == 0 && d.QMS == 0) return refuse("QTS", "the entry needs QTS or QMS (or both)");
    if (d.QTS != 0 && d.QMS != 0) {
        d.QES = QesFromQtsQms(d.QTS, d.QMS, kPlace);
        return true;
    }
    // D12.
    d.QES = Typed(row, "QES");
    if (d.QES != 0 && d.QES == d.QTS) return refuse("QES", "the entry takes QES only when it differs from QTS");
    if (d.QTS != 0 && d.QES != 0) {
        d.QMS = QmsFromQtsQes(d.QTS, d.QES, kPlace);
        return true;
    }
    if (d.QES != 0) return true;
    // D13: a force factor typed, not 0, leaves the tie to the balance test.
    d.BL = Typed(row, "BL");
    if (d.BL != 0) {
        d.PO = d.V = d.SPL = 0;
        if (d.QTS != 0) d = ForceFactorCompletion(d, pi, kPlace);
        return true;
    }
    // D14, D15: the balance test.
    d.PO = Typed(row, "PO");
    if (d.PO != 0) {
        d.V = Typed(row, "V");
        if (d.V != 0) {
            d.BL = ForceFactorFromBalance(d.PO, d.V, d.RE, kPlace);
            if (d.QTS != 0)
                d = ForceFactorCompletion(d, pi, kPlace);
            else
                d.QES = QesFromForceFactor(d, pi, kPlace);
            return true;
        }
    } else {
        d.V = 0;
        d.BL = 0;
    }
    // D16: the sensitivity; 0 sends the form back to QES, where the same
    // values would go round again.
    d.SPL = Typed(row, "SPL");
    if (d.SPL == 0) return refuse("SPL", "the entry needs one of QES, BL, PO with V, or SPL besides QTS or QMS");
    if (d.QTS != 0) d = SensitivityCompletion(d, pi, kPlace);
    return true;
}

}  // namespace

bool CompleteFromDataSheet(const ImportedDriver& row, DriverRecord& out, std::string& field, std::string& reason) {
    // Values the form has no field for cannot come from a data sheet.
    const float MA = Typed(row, "MA");
    if (MA != 0) {
        field = "MA";
        reason = "the data-sheet entry has no added mass (leave MA out with --derive)";
        return false;
    }
    const float pi = ComputePi();
    Driver d;
    static_cast<DriverRecord&>(d) = EmptyDriverRecord();
    d.code = int16_t(row.code);
    d.model = row.model;
    try {
        Refusal refusal{};
        if (!RunSheetFields(row, d, pi, refusal)) {
            field = refusal.field;
            reason = refusal.reason;
            return false;
        }
        // The save: area, compliance and volume, then force factor, Q and
        // level, then the total Q when the form left it 0.
        d = DeriveAreaComplianceVolume(d, pi, kPlace);
        d = DeriveForceFactorSensitivity(d, pi, kPlace);
        if (d.QTS == 0) d.QTS = QtsFromQmsQes(d.QMS, d.QES, kPlace);
    } catch (const Failure& f) {
        field = "";
        reason = "the data-sheet values cannot be completed: " + FailureText(f.number);
        return false;
    }
    out = d;
    out.model.resize(kModelLength, ' ');
    return true;
}

}  // namespace tvk::cli
