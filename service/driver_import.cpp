#include "service/driver_import.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "archive/driver_record.h"
#include "core/failure.h"
#include "service/archive_image.h"
#include "service/import_rows.h"
#include "service/input_rows.h"
#include "service/messages.h"
#include "service/model_text.h"
#include "service/rated_import.h"
#include "service/sheet_completion.h"

namespace tvk::service {

namespace {

// The record bytes of a row as given: code, model filled out with blanks,
// the values as read.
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

std::string RecordOf(const DriverRecord& d) {
    uint8_t bytes[kRecordSize];
    EncodeRecord(d, bytes, 0);
    return std::string(reinterpret_cast<const char*>(bytes), kRecordSize);
}

// The records the rows become, each checked against the archive (a code
// already used, unless replacing) and, with --derive, completed as the
// data-sheet entry completes it; each fault joins `errors`.
std::vector<std::string> RecordsToImport(const ImportOptions& o, const ArchiveImage& image,
                                         const std::vector<ImportedDriver>& drivers, std::vector<InputError>& errors,
                                         int& replaced) {
    std::vector<std::string> records;
    for (const ImportedDriver& d : drivers) {
        if (image.Used(d.code)) {
            if (!o.replace) {
                errors.push_back(
                    {d.line, "code",
                     std::to_string(d.code) + " is already used in the archive (\"" +
                         EscapeControls(ModelToUtf8(image.Record(d.code).substr(kModelOffset, kModelLength))) +
                         "\"); --replace overwrites it"});
                continue;
            }
            ++replaced;
        }
        if (!o.derive) {
            records.push_back(RecordAsGiven(d));
            continue;
        }
        DriverRecord completed;
        std::string field, reason;
        if (!CompleteFromDataSheet(d, completed, field, reason)) {
            errors.push_back({d.line, field, reason});
            continue;
        }
        try {
            records.push_back(RecordOf(completed));
        } catch (const Failure&) {
            errors.push_back({d.line, "", "a completed value lies beyond the archive's number range"});
        }
    }
    return records;
}

// Every fault in the order of the file's lines, then that nothing was imported.
void ReportFaults(const std::string& file, std::vector<InputError> errors, std::ostream& err) {
    std::stable_sort(errors.begin(), errors.end(),
                     [](const InputError& a, const InputError& b) { return a.line < b.line; });
    for (const InputError& e : errors) Report(err, file, e);
    err << Shown(file) << ": nothing imported (" << errors.size() << (errors.size() == 1 ? " fault" : " faults")
        << ")\n";
}

}  // namespace

int StoreDrivers(const ImportOptions& o, const std::vector<ImportedDriver>& drivers, std::vector<InputError> errors,
                 std::ostream& out, std::ostream& err) {
    LockedArchive archive;
    if (const Result<void> opened = archive.Open(o.archive, !o.dry_run, o.lock_wait_ms); !opened) {
        err << EscapeControls(opened.why().text) << "\n";
        return 1;
    }
    ArchiveImage image = archive.image();
    // The rated data beside it, read under the same lock.
    RatedImport rated;
    if (!rated.Load(o.archive, err)) return 1;

    int replaced = 0;
    const std::vector<std::string> records = RecordsToImport(o, image, drivers, errors, replaced);
    if (!errors.empty()) {
        ReportFaults(o.file, errors, err);
        return 1;
    }
    if (records.empty()) {
        err << Shown(o.file) << ": no drivers in the file; the archive is left as it is\n";
        return 0;
    }
    rated.Apply(drivers);
    for (const std::string& r : records) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(r.data());
        image.Put(StoredCode(bytes), bytes);
    }
    const std::string summary = std::to_string(records.size()) + (records.size() == 1 ? " driver" : " drivers") +
                                (replaced ? " (" + std::to_string(replaced) + " replacing stored ones)" : "");
    if (o.dry_run) {
        out << Shown(o.file) << ": " << summary << " would be imported into " << Shown(o.archive) << "\n"
            << rated.Summary(true);
        return 0;
    }
    // The side file first, while the lock still keeps everybody out.
    if (!rated.Write(err)) {
        err << Shown(o.archive) << ": left as it was\n";
        return 1;
    }
    if (const Result<void> put = archive.Replace(image.bytes); !put) {
        err << EscapeControls(put.why().text) << "\n" << Shown(o.archive) << ": left as it was\n";
        rated.PutBack(err);
        return 1;
    }
    out << Shown(o.file) << ": " << summary << " imported into " << Shown(o.archive) << "\n" << rated.Summary(false);
    return 0;
}

int RunImport(const ImportOptions& o, std::ostream& out, std::ostream& err) {
    std::string text;
    if (!ReadInputFile(o.file, kImportFileLimit, text, err)) return 1;

    InputTable table;
    InputError bad;
    if (!ReadInputRows(text, table, bad)) {
        Report(err, o.file, bad);
        err << Shown(o.file) << ": nothing imported\n";
        return 1;
    }
    std::vector<ImportedDriver> drivers;
    std::vector<InputError> errors = table.unread;
    CheckRows(table, o.derive, drivers, errors);
    return StoreDrivers(o, drivers, std::move(errors), out, err);
}

}  // namespace tvk::service
