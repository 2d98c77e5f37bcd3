/*
 * Saves one driver by reading, comparing and then writing, all within one call and one lock. The
 * archive and its side file are read afresh, ChangedSince compares them with the tags the page
 * holds, and only then is anything written. The class keeps just the path and the wait, so nothing
 * is carried from one save to the next. An error stream gathers the messages of the steps, and its
 * text becomes the reason of a refusal.
 */
#include "workbench/driver_store.h"

#include <sstream>

#include "archive/driver_record.h"
#include "service/archive_image.h"
#include "service/import_rows.h"
#include "service/messages.h"
#include "service/rated_import.h"
#include "service/rated_messages.h"
#include "workbench/driver_tag.h"

namespace tvk::workbench {

namespace {

constexpr const char* kRecordChanged =
    "record modificato da un altro programma: the record was changed by another program since the page loaded it; "
    "nothing was written";
constexpr const char* kRatedChanged =
    "record modificato da un altro programma: the driver's rated data (XLIN, PE, LE) were changed by another "
    "program since the page loaded them; nothing was written";
constexpr const char* kNothingWritten = "the driver was not saved; nothing was written";

// Exact, with no tolerance: one differing field is enough to make Save write the rated data again.
bool SameValues(const RatedValues& a, const RatedValues& b) {
    for (const RatedField& f : kRatedFields)
        if (a.*f.value != b.*f.value) return false;
    return true;
}

// Messages of several lines as one reason, without the last line's end.
std::string Reason(std::string text) {
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// Why the driver is no longer what the page loaded, or null.
const char* ChangedSince(const ArchiveImage& image, const RatedData& side, int code, const LoadedDriver& loaded) {
    // With no record tag the page is adding a driver, so a used code counts as a change and the
    // rated tag is not looked at.
    if (!loaded.record) return image.Used(code) ? kRecordChanged : nullptr;
    if (RecordTag(image.Record(code)) != *loaded.record) return kRecordChanged;
    if (loaded.rated && RatedTagPart(side, code) != *loaded.rated) return kRatedChanged;
    return nullptr;
}

// The import's row that makes `values` the entry of the driver whose
// record's model is `model`.
service::ImportedDriver RatedRow(int code, std::string_view model, const RatedValues& values) {
    service::ImportedDriver row;
    row.code = code;
    row.model = std::string(model);
    row.rated = values;
    return row;
}

}  // namespace

DriverStore::DriverStore(std::string archive, int lock_wait_ms)
    : archive_(std::move(archive)), lock_wait_ms_(lock_wait_ms) {}

StoredDriver DriverStore::Save(int code, const std::string& record, const RatedValues& values,
                               const LoadedDriver& loaded) const {
    StoredDriver s;
    // Works on s itself, so a refusal carries whatever record and rated data were put there before
    // it.
    const auto refused = [&s](StoreOutcome outcome, std::string reason) {
        s.outcome = outcome;
        s.reason = Reason(std::move(reason));
        return s;
    };
    service::LockedArchive archive;
    if (const Result<void> opened = archive.Open(archive_, true, lock_wait_ms_); !opened)
        return refused(StoreOutcome::Failed, opened.why().text);
    ArchiveImage image = archive.image();
    if (!image.exists) return refused(StoreOutcome::Missing, service::Shown(archive_) + ": no archive there");
    // Everything below under the one lock: what the page loaded is
    // compared with what is there, and nothing else writes in between.
    const RatedDataLoad side = LoadRatedData(RatedDataPath(archive_));
    std::ostringstream err;
    if (service::ReportUnreadRated(archive_, side, err)) return refused(StoreOutcome::Failed, err.str());
    // Filled in before the comparison, so that a page refused as Changed gets the driver as it now
    // stands.
    s.record = image.Record(code);
    s.rated = side.data;
    if (const char* why = ChangedSince(image, side.data, code, loaded)) return refused(StoreOutcome::Changed, why);

    // Taken from the new record, not the one found. The record must be whole: substr throws when
    // it is shorter than the model's offset.
    const std::string_view model = std::string_view(record).substr(kModelOffset, kModelLength);
    RatedData after = side.data;
    service::RatedImport import;
    if (!import.Load(archive_, err)) return refused(StoreOutcome::Failed, err.str());
    const std::vector<service::ImportedDriver> rows = {RatedRow(code, model, values)};  // the import keeps pointers into it
    // Looked up under the new model. When a driver is renamed and keeps its values, the old entry
    // no longer applies, the lookup differs from the values, and the entry is written again for
    // the new name.
    if (!SameValues(LookUpRated(side.data, code, model).values, values)) {
        import.Apply(rows);
        // Keeps the copy to be returned in step with the import, so the side file need not be read
        // again after the write.
        PutRated(after, code, model, values);
    }
    if (!import.Write(err)) return refused(StoreOutcome::Failed, err.str() + kNothingWritten);
    // s.record still holds the bytes found, so a save that alters only the rated data leaves the
    // archive file alone.
    if (record != s.record) {
        image.Put(code, reinterpret_cast<const uint8_t*>(record.data()));
        if (const Result<void> put = archive.Replace(image.bytes); !put) {
            err << service::Shown(put.why().text) << "\n";
            // Marks the end of the messages so far. If putting the side file back adds none,
            // nothing has changed and the reason can say so; if it adds one, the reason claims
            // only that the record was not saved.
            const auto told = err.tellp();
            import.PutBack(err);
            return refused(StoreOutcome::Failed,
                           err.str() + (err.tellp() == told ? kNothingWritten : "the driver's record was not saved"));
        }
    }
    // Reached only after each write that was needed has succeeded, so the new record and rated
    // data may now replace the found ones.
    s.outcome = StoreOutcome::Saved;
    s.record = record;
    s.rated = std::move(after);
    return s;
}

}  // namespace tvk::workbench
