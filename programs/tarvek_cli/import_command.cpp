/*
 * Imports a file of drivers into an archive, all of them or none. The rows are read and checked,
 * each is turned into the bytes of a record, and the faults of every stage are gathered so that
 * one run reports them together. Only a run without faults puts the records into the archive
 * image, and only one that is not a dry run writes that image back. The exit code is 1 for a fault
 * or a failure, otherwise 0.
 */
#include "programs/tarvek_cli/import_command.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "archive/driver_record.h"
#include "core/failure.h"
#include "programs/tarvek_cli/archive_image.h"
#include "programs/tarvek_cli/import_rows.h"
#include "programs/tarvek_cli/input_rows.h"
#include "programs/tarvek_cli/messages.h"
#include "programs/tarvek_cli/model_text.h"
#include "programs/tarvek_cli/sheet_completion.h"

namespace tvk::cli {

namespace {

// The record bytes of a row as given: code, model filled out with blanks,
// the values as read.
std::string RecordAsGiven(const ImportedDriver& d) {
    std::string rec(kRecordSize, '\0');
    // The code is stored low byte first: 300 is 0x012C, so the bytes are 0x2C and 0x01.
    rec[kCodeOffset] = char(uint8_t(d.code));
    rec[kCodeOffset + 1] = char(uint8_t(d.code >> 8));
    for (int i = 0; i < kModelLength; ++i)
        rec[size_t(kModelOffset + i)] = i < int(d.model.size()) ? d.model[size_t(i)] : ' ';
    // The values are already in the archive's number format and are copied byte for byte, without
    // a conversion that could change them.
    for (size_t i = 0; i < d.values.size(); ++i)
        std::memcpy(rec.data() + kValuesOffset + i * kMbfSize, d.values[i].data(), kMbfSize);
    return rec;
}

// EncodeRecord can throw a Failure for a value out of range; RunImport catches it and books it as
// a fault of the row.
std::string RecordOf(const DriverRecord& d) {
    uint8_t bytes[kRecordSize];
    EncodeRecord(d, bytes, 0);
    return std::string(reinterpret_cast<const char*>(bytes), kRecordSize);
}

}  // namespace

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
    // Starts from the rows that could not be read, so their faults are reported along with those
    // found later.
    std::vector<InputError> errors = table.unread;
    CheckRows(table, o.derive, drivers, errors);

    // Lives until the function returns, so the image is read and replaced through the same opened
    // archive.
    LockedArchive archive;
    if (const Result<void> opened = archive.Open(o.archive, !o.dry_run, o.lock_wait_ms); !opened) {
        err << EscapeControls(opened.why().text) << "\n";
        return 1;
    }
    ArchiveImage image = archive.image();

    std::vector<std::string> records;
    int replaced = 0;
    for (const ImportedDriver& d : drivers) {
        // Nothing is put into the image until this loop is over, so this sees the stored drivers,
        // not earlier rows of the file.
        if (image.Used(d.code)) {
            if (!o.replace) {
                errors.push_back(
                    {d.line, "code",
                     std::to_string(d.code) + " is already used in the archive (\"" +
                         EscapeControls(ModelToUtf8(image.Record(d.code).substr(kModelOffset, kModelLength))) +
                         "\"); --replace overwrites it"});
                continue;
            }
            // Counted before the row is completed, but a row that then fails ends the import, so
            // the summary never shows a wrong count.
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

    if (!errors.empty()) {
        // The faults were gathered stage by stage and are put back into file order; the stable
        // sort keeps those of one line in the order they were found.
        std::stable_sort(errors.begin(), errors.end(),
                         [](const InputError& a, const InputError& b) { return a.line < b.line; });
        for (const InputError& e : errors) Report(err, o.file, e);
        err << Shown(o.file) << ": nothing imported (" << errors.size() << (errors.size() == 1 ? " fault" : " faults")
            << ")\n";
        return 1;
    }
    // A file without drivers is no fault: the exit code is 0 and the archive is not written.
    if (records.empty()) {
        err << Shown(o.file) << ": no drivers in the file; the archive is left as it is\n";
        return 0;
    }
    for (const std::string& r : records) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(r.data());
        // The code is read back from the record's own bytes, so the place in the image and the
        // stored code agree.
        image.Put(StoredCode(bytes), bytes);
    }
    const std::string summary = std::to_string(records.size()) + (records.size() == 1 ? " driver" : " drivers") +
                                (replaced ? " (" + std::to_string(replaced) + " replacing stored ones)" : "");
    // A dry run comes this far through the same checks, so it reports the same row faults as a
    // real import and stops just before the write.
    if (o.dry_run) {
        out << Shown(o.file) << ": " << summary << " would be imported into " << Shown(o.archive) << "\n";
        return 0;
    }
    // The whole image goes back in one call, so the drivers are not written one at a time.
    if (const Result<void> put = archive.Replace(image.bytes); !put) {
        err << EscapeControls(put.why().text) << "\n" << Shown(o.archive) << ": left as it was\n";
        return 1;
    }
    out << Shown(o.file) << ": " << summary << " imported into " << Shown(o.archive) << "\n";
    return 0;
}

}  // namespace tvk::cli
