/*
 * Turns import text into driver records and stores them with their rated data, or refuses them
 * all. The text is parsed into rows, the rows are checked into drivers, and each driver is encoded
 * as a record; faults found in the rows gather in one list, and a single one stops the import
 * before any write. The stored rows point into the drivers vector, so it has to stay unmoved until
 * the report is built. The side file is written before the archive, under one lock, and is put
 * back if the archive fails.
 */
#include "service/driver_import.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "archive/driver_record.h"
#include "core/failure.h"
#include "service/archive_image.h"
#include "service/import_rows.h"
#include "service/import_listing.h"
#include "service/input_rows.h"
#include "service/messages.h"
#include "service/model_text.h"
#include "service/rated_import.h"
#include "service/sheet_completion.h"

namespace tvk::service {

namespace {

// Lets the Failure of a number the archive's format cannot hold pass to the caller, which turns it
// into a fault of the row.
std::string RecordOf(const DriverRecord& d) {
    uint8_t bytes[kRecordSize];
    EncodeRecord(d, bytes, 0);
    return std::string(reinterpret_cast<const char*>(bytes), kRecordSize);
}

// The record a row becomes as the request completes it; false with the
// fault.
bool StoredRecord(const ImportRequest& o, ImportedDriver& d, StoredRow& out, InputError& fault) {
    out.row = &d;
    // Tested first, so as_is wins when form is set as well.
    if (o.as_is) {
        out.record = RecordAsGiven(d);
        return true;
    }
    if (!o.form) {
        Result<RowCompletion> completed = CompleteMissingValues(d);
        if (!completed) {
            fault = {d.line, "", completed.why().text};
            return false;
        }
        out.record = std::move(completed->record);
        out.derived = completed->derived;
        out.xlin_derived = completed->xlin_derived;
        out.disagreements = std::move(completed->disagreements);
        return true;
    }
    const Result<DriverRecord, SheetRefusal> sheet = CompleteFromDataSheet(d);
    if (!sheet) {
        fault = {d.line, sheet.why().field, sheet.why().reason};
        return false;
    }
    const DriverRecord& completed = *sheet;
    try {
        out.record = RecordOf(completed);
    } catch (const Failure&) {
        fault = {d.line, "", "a completed value lies beyond the archive's number range"};
        return false;
    }
    // What the form stored in place of nothing given.
    for (size_t i = 0; i < kRecordValues.size(); ++i)
        out.derived[i] = FromMbf(d.values[i].data()) == 0 && completed.*kRecordValues[i] != 0;
    return true;
}

// The records the rows become, each checked against the archive (a code
// already used, unless replacing) and completed as the request asks; each
// fault joins `errors`.
std::vector<StoredRow> RecordsToImport(const ImportRequest& o, const ArchiveImage& image,
                                       std::vector<ImportedDriver>& drivers, std::vector<InputError>& errors,
                                       int& replaced) {
    std::vector<StoredRow> records;
    for (ImportedDriver& d : drivers) {
        // The image does not change in this loop, so this asks about drivers stored before the
        // import, not about an earlier row with the same code.
        if (image.Used(d.code)) {
            if (!o.replace) {
                errors.push_back(
                    {d.line, "code",
                     std::to_string(d.code) + " is already used in the archive (\"" +
                         EscapeControls(ModelToUtf8(image.Record(d.code).substr(kModelOffset, kModelLength))) +
                         "\"); --replace overwrites it"});
                continue;
            }
            // Counted before completion, so a row that fails next is counted too; its fault then
            // refuses the import and the count is not reported.
            ++replaced;
        }
        StoredRow stored;
        InputError fault;
        if (StoredRecord(o, d, stored, fault)) records.push_back(std::move(stored));
        else errors.push_back(fault);
    }
    return records;
}

// Every fault in the order of the file's lines, then that nothing was imported.
std::string FaultText(const std::string& source, std::vector<InputError> errors) {
    // Stable, so that several faults of one line keep the order in which they were found.
    std::stable_sort(errors.begin(), errors.end(),
                     [](const InputError& a, const InputError& b) { return a.line < b.line; });
    std::string text;
    for (const InputError& e : errors) text += ReportLine(source, e);
    return text + Shown(source) + ": nothing imported (" + std::to_string(errors.size()) +
           (errors.size() == 1 ? " fault" : " faults") + ")";
}

ServiceError Failed(ServiceErrorKind kind, const std::string& told, std::string reason) {
    return ServiceError{kind, "", told + reason};
}

}  // namespace

ServiceResult<ImportReport> StoreDrivers(const ArchivePlace& place, const ImportRequest& o,
                                         std::vector<ImportedDriver> drivers, std::vector<InputError> errors) {
    LockedArchive archive;
    // A dry run does not ask for write access. The archive object lives to the end of the
    // function, which keeps reading and writing under one lock.
    if (const Result<void> opened = archive.Open(place.path, !o.dry_run, place.lock_wait_ms); !opened)
        return Failed(ServiceErrorKind::Storage, "", EscapeControls(opened.why().text));
    ArchiveImage image = archive.image();
    // The rated data beside it, read under the same lock.
    RatedImport rated;
    if (const Result<void> loaded = rated.Load(place.path); !loaded)
        return Failed(ServiceErrorKind::Storage, "", loaded.why().text);
    ImportReport done{"", rated.notices()};

    int replaced = 0;
    const std::vector<StoredRow> records = RecordsToImport(o, image, drivers, errors, replaced);
    // Faults handed in by the caller count here too, so one bad row refuses the good ones with it.
    if (!errors.empty()) return Failed(ServiceErrorKind::Refused, done.notices, FaultText(o.source, errors));
    if (records.empty()) {
        done.notices += Shown(o.source) + ": no drivers in the file; the archive is left as it is\n";
        return done;
    }
    // The rated import keeps pointers into drivers, which therefore has to outlive the Write
    // below.
    rated.Apply(drivers);
    std::string listed, disagreeing;
    for (const StoredRow& r : records) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(r.record.data());
        // Put alters the local copy of the image, so a dry run can take the same steps and leave
        // the file alone.
        image.Put(StoredCode(bytes), bytes);
        listed += StoredValuesLine(r);
        disagreeing += DisagreementLines(o.source, r);
    }
    // Three records of which one overwrites give "3 drivers (1 replacing stored ones)".
    const std::string summary = std::to_string(records.size()) + (records.size() == 1 ? " driver" : " drivers") +
                                (replaced ? " (" + std::to_string(replaced) + " replacing stored ones)" : "");
    if (o.dry_run) {
        done.report = disagreeing + Shown(o.source) + ": " + summary + " would be imported into " + Shown(place.path) +
                      "\n" + listed + rated.Summary(true);
        return done;
    }
    const std::string left = Shown(place.path) + ": left as it was";
    // The side file first, while the lock still keeps everybody out.
    if (const Result<void> written = rated.Write(); !written)
        return Failed(ServiceErrorKind::Storage, done.notices, written.why().text + "\n" + left);
    if (const Result<void> put = archive.Replace(image.bytes); !put) {
        // The side file is already new at this point, so it is restored to match the archive that
        // stayed; if that fails too, its reason is appended.
        const Result<void> back = rated.PutBack();
        return Failed(ServiceErrorKind::Storage, done.notices,
                      EscapeControls(put.why().text) + "\n" + left + (back ? "" : "\n" + back.why().text));
    }
    done.report = disagreeing + Shown(o.source) + ": " + summary + " imported into " + Shown(place.path) + "\n" +
                  rated.Summary(false);
    return done;
}

ServiceResult<ImportReport> ImportDrivers(const ArchivePlace& place, const ImportRequest& o) {
    if (o.text.size() > kImportFileLimit.bytes) return ServiceError{ServiceErrorKind::TooLarge, "", TooLargeText(o.source, kImportFileLimit)};
    InputTable table;
    InputError bad;
    if (!ReadInputRows(o.text, table, bad))
        return Failed(ServiceErrorKind::Refused, "", ReportLine(o.source, bad) + Shown(o.source) + ": nothing imported");
    std::vector<ImportedDriver> drivers;
    std::vector<InputError> errors = table.unread;
    CheckRows(table, !o.as_is, drivers, errors);
    // Called even with faults in hand, so that codes already used in the archive are told in the
    // same answer as the bad rows.
    return StoreDrivers(place, o, drivers, std::move(errors));
}

}  // namespace tvk::service
