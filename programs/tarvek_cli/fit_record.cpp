/*
 * Makes driver records from the findings of a fit by two routes. The bench route rounds each
 * reading to a text that fits its form field, takes the number back from that text and feeds it
 * through the bench steps in their order. The other route puts the fitted numbers into an import
 * row and has the data-sheet completion work out the rest. Both give a reason instead of a record
 * when a value is missing or refused.
 */
#include "programs/tarvek_cli/fit_record.h"

#include <cmath>
#include <cstdio>

#include "design/refusal.h"
#include "design/sheet_save.h"
#include "service/driver_columns.h"
#include "service/sheet_completion.h"
#include "toolkit/number_format.h"

namespace tvk::cli {

using namespace tvk::service;

namespace {

using P = ImpedanceParameter;
using F = BenchField;

// Every reading field of the bench form is 6 characters wide.
constexpr size_t kBenchFieldWidth = 6;

// The value with as many decimals as the field has room for.
std::string FieldText(double v) {
    // Starts at four decimals, as one digit and the point take the other two characters, and drops
    // one each time the text is too long: 12.3456 has seven characters, so the next pass gives
    // 12.346.
    for (int decimals = int(kBenchFieldWidth) - 2; decimals >= 0; --decimals) {
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", decimals, v);
        std::string t = text;
        // Zeros are stripped only behind a point, so 6.5000 becomes 6.5 and 8.0000 becomes 8,
        // while a whole 100 keeps its zeros.
        if (t.find('.') != std::string::npos) {
            t.erase(t.find_last_not_of('0') + 1);
            if (t.back() == '.') t.pop_back();
        }
        if (t.size() <= kBenchFieldWidth) return t;
    }
    return {};
}

Reason CannotComplete(const Failure& f) {
    return {"the readings cannot be completed: " + FailureReason(f.number)};
}

}  // namespace

std::vector<BenchReading> BenchReadingsOf(const FitFindings& f) {
    const PeakReading free = ReadPeak(f.free);
    std::vector<std::pair<F, double>> read = {
        {F::RE, At(f.free.value, P::RE)}, {F::FS, free.FS}, {F::ZM, free.ZM}, {F::F1, free.F1}, {F::F2, free.F2}};
    if (f.second && !f.test_box) {
        read.push_back({F::MA, f.MA});
        read.push_back({F::FM, ReadPeak(*f.second).FS});
    }
    if (f.DE > 0) read.push_back({F::DE, f.DE});
    std::vector<BenchReading> readings;
    for (const auto& [field, value] : read) {
        const std::string text = FieldText(value);
        // The number comes from the rounded text, not from the fit, so the record carries the same
        // rounding as a typed entry.
        readings.push_back({field, text, Val(text)});
    }
    return readings;
}

Result<DriverRecord> BenchRecord(int code, const std::string& model, const std::vector<BenchReading>& readings) {
    const float pi = ComputePi();
    BenchValues values;
    ClearDriver(values.driver, kKeepNothing);
    values.driver.code = int16_t(code);
    values.driver.model = model;
    // AdvanceBench picks the next step, so the order of the readings does not matter; of two for
    // the same field the later one counts.
    for (BenchStep step = kFirstBenchStep; step != BenchStep::Closing;) {
        const BenchField field = FieldOf(step);
        const BenchReading* reading = nullptr;
        for (const BenchReading& r : readings)
            if (r.field == field) reading = &r;
        if (!reading)
            return Reason{std::string(NameOf(field)) + ": no reading of it (the bench entry needs all eight)"};
        BenchMove move = AdvanceBench(step, reading->value, std::move(values), pi);
        values = std::move(move.values);
        if (move.failure) return CannotComplete(*move.failure);
        if (!move.refusal.empty())
            return Reason{std::string(NameOf(field)) + " " + reading->text + ": " + std::string(move.refusal)};
        step = move.next;
    }
    const CompletedDriver completed = CompleteEnteredDriver(values.driver, pi);
    if (completed.failure) return CannotComplete(*completed.failure);
    DriverRecord out = completed.driver;
    // Fills a short model out with blanks and cuts a long one to the field's length.
    out.model.resize(kModelLength, ' ');
    return out;
}

Result<DriverRecord> FittedRecord(int code, const std::string& model, const FitFindings& f) {
    if (!f.mechanics) return Reason{"the fitted values hold no moving mass"};
    ImportedDriver row;
    row.code = code;
    row.model = model;
    const std::pair<const char*, double> typed[] = {
        {"DE", f.DE},
        {"FS", At(f.free.value, P::FS)},
        {"RE", At(f.free.value, P::RE)},
        {"MS", f.mechanics->MS.value},
        {"QMS", At(f.free.value, P::QMS)},
        {"QES", At(f.free.value, P::QES)},
    };
    try {
        // The names are looked up in kValueNames, so the list above need not follow the order of
        // the record's values.
        for (const auto& [name, value] : typed)
            for (size_t i = 0; i < kValueNames.size(); ++i)
                if (std::string_view(kValueNames[i]) == name) ToMbf(float(value), row.values[i].data(), 0);
    } catch (const Failure&) {
        return Reason{"a fitted value lies beyond the archive's number range"};
    }
    Result<DriverRecord, SheetRefusal> out = CompleteFromDataSheet(row);
    if (!out) return Reason{out.why().Message()};
    return std::move(*out);
}

}  // namespace tvk::cli
