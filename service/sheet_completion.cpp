#include "service/sheet_completion.h"

#include <cstring>

#include "design/refusal.h"
#include "design/sheet_save.h"
#include "design/sheet_steps.h"
#include "domain/driver_model.h"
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

Result<DriverRecord, SheetRefusal> CompleteFromDataSheet(const ImportedDriver& row) {
    // Values the form has no field for cannot come from a data sheet.
    if (Typed(row, "MA") != 0)
        return SheetRefusal{"MA", "the data-sheet entry has no added mass (leave MA out with --derive=form)"};
    for (const auto& [name, value] : {std::pair{"Rms", &row.RMS}, std::pair{"Vd", &row.Vd}}) {
        if (FromMbf(value->data()) == 0) continue;
        return SheetRefusal{name, "the data-sheet entry has no field for it (leave it out with --derive=form)"};
    }
    const float pi = ComputePi();
    SheetValues values;
    ClearDriver(values.driver, kKeepNothing);
    values.driver.code = int16_t(row.code);
    values.driver.model = row.model;
    SheetRefusal refusal;
    if (!RunSheetSteps(row, values, pi, refusal)) return refusal;
    const CompletedDriver completed = CompleteEnteredDriver(values.driver, pi);
    if (completed.failure) return CannotComplete(*completed.failure);
    DriverRecord out = completed.driver;
    out.model.resize(kModelLength, ' ');
    return out;
}

}  // namespace tvk::service

namespace tvk::service {

std::string RecordAsGiven(const ImportedDriver& d) {
    std::string rec(kRecordSize, '\0');
    rec[kCodeOffset] = char(uint8_t(d.code));
    rec[kCodeOffset + 1] = char(uint8_t(d.code >> 8));
    for (int i = 0; i < kModelLength; ++i)
        rec[size_t(kModelOffset + i)] = i < int(d.model.size()) ? d.model[size_t(i)] : ' ';
    for (size_t i = 0; i < d.values.size(); ++i)
        std::memcpy(rec.data() + kValuesOffset + i * kMbfSize, d.values[i].data(), kMbfSize);
    return rec;
}

Result<RowCompletion> CompleteMissingValues(ImportedDriver& row) {
    GivenDriver given;
    for (size_t i = 0; i < kRecordValues.size(); ++i) given.record.*kRecordValues[i] = FromMbf(row.values[i].data());
    given.ZN = FromMbf(row.ZN.data());
    given.RMS = FromMbf(row.RMS.data());
    const float pi = ComputePi();
    const CompletedValues done = CompleteGivenDriver(given, pi);
    RowCompletion out{RecordAsGiven(row), {}, false, done.disagreements};
    // Only the derived values are written: a value given keeps its bytes.
    for (RecordValue m : done.derived) {
        for (size_t i = 0; i < kRecordValues.size(); ++i) {
            if (kRecordValues[i] != m) continue;
            try {
                ToMbf(done.record.*m, reinterpret_cast<uint8_t*>(out.record.data()) + kValuesOffset + i * kMbfSize, 0);
            } catch (const Failure&) {
                return Reason{std::string("the ") + kValueNames[i] +
                              " the other values give lies beyond the archive's number range"};
            }
            out.derived[i] = true;
        }
    }
    // XMAX = Vd / SD: the rated excursion from the displaced volume.
    const double vd = FromMbf(row.Vd.data());
    double sd_cm2 = 0;
    try {
        sd_cm2 = double(PistonArea(done.record.DE, pi, 0)) * 1e4;
    } catch (const Failure&) {
        // No area, no excursion from the volume.
    }
    if (!row.rated.XLIN && vd > 0 && sd_cm2 > 0) {
        row.rated.XLIN = vd / sd_cm2 * 10.0;
        out.xlin_derived = true;
    }
    return out;
}

}  // namespace tvk::service
