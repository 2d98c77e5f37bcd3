#include "service/sheet_completion.h"

#include "design/refusal.h"
#include "design/sheet_save.h"
#include "design/sheet_steps.h"
#include "service/driver_columns.h"

namespace tvk::service {

namespace {

// The row's value of a column, as typed into its field (0: not given).
float Typed(const ImportedDriver& row, std::string_view name) {
    for (size_t i = 0; i < kValueNames.size(); ++i)
        if (kValueNames[i] == name) return FromMbf(row.values[i].data());
    return 0;
}

// The row's value for an entry field: the nominal impedance has a column of
// its own, every other field the record value of its name.
float Typed(const ImportedDriver& row, SheetField field) {
    if (field == SheetField::ZN) return FromMbf(row.ZN.data());
    return Typed(row, NameOf(field));
}

// The field the data-sheet entry stops at ("" for a failed computation)
// and why.
struct SheetRefusal {
    std::string field;
    std::string reason;
};

SheetRefusal CannotComplete(const Failure& f) {
    return {"", "the data-sheet values cannot be completed: " + FailureReason(f.number)};
}

// The entry's steps from DE to the closing question for a driver entered
// afresh (every value 0 and both ties clear, as in a TVKARCH just
// started): each field asked gets the row's value, each field the path
// skips keeps 0.  The row has no second try, so a step that holds (a value
// the form would refuse, or a loop the same values would not leave) is a
// refusal.
bool RunSheetSteps(const ImportedDriver& row, SheetValues& values, float pi, SheetRefusal& refusal) {
    for (SheetStep step = kFirstSheetStep; step != SheetStep::Closing;) {
        float& field = ValueOf(values, FieldOf(step));
        // Nothing is cut to a field's width here: the field shows its value.
        const SheetEntry entry{Typed(row, FieldOf(step)), field};
        SheetMove move = AdvanceSheet(step, entry, std::move(values), pi);
        values = std::move(move.values);
        if (move.failure) {
            refusal = CannotComplete(*move.failure);
            return false;
        }
        if (move.hold != SheetHold::None) {
            const SheetHoldReason why = ReasonOf(move.hold);
            refusal = {std::string(why.field), std::string(why.reason)};
            return false;
        }
        step = move.next;
    }
    return true;
}

}  // namespace

bool CompleteFromDataSheet(const ImportedDriver& row, DriverRecord& out, std::string& field, std::string& reason) {
    // Values the form has no field for cannot come from a data sheet.
    if (Typed(row, "MA") != 0) {
        field = "MA";
        reason = "the data-sheet entry has no added mass (leave MA out with --derive)";
        return false;
    }
    const float pi = ComputePi();
    SheetValues values;
    ClearDriver(values.driver, kKeepNothing);
    values.driver.code = int16_t(row.code);
    values.driver.model = row.model;
    SheetRefusal refusal;
    if (!RunSheetSteps(row, values, pi, refusal)) {
        field = refusal.field;
        reason = refusal.reason;
        return false;
    }
    const CompletedDriver completed = CompleteEnteredDriver(values.driver, pi);
    if (completed.failure) {
        field = "";
        reason = CannotComplete(*completed.failure).reason;
        return false;
    }
    out = completed.driver;
    out.model.resize(kModelLength, ' ');
    return true;
}

}  // namespace tvk::service
