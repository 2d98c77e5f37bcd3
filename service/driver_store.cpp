/*
 * Saves one driver's record and rated values together under the archive's exclusive lock. Save
 * reads both files, compares them with the tags the caller loaded, and answers a conflict before
 * anything is written. It then writes the side file and the archive, in that order, and undoes the
 * first when the second fails. The result is built from the bytes and entries of this save rather
 * than read again.
 */
#include "service/driver_store.h"

#include "archive/archive_file.h"
#include "archive/driver_record.h"
#include "service/driver_tag.h"
#include "service/import_rows.h"
#include "service/messages.h"
#include "service/rated_import.h"
#include "service/rated_messages.h"

namespace tvk::service {

namespace {

// TVKARCH's words for a record that another program saved meanwhile, then
// what changed.
std::string ChangedText(const char* what) {
    return std::string(kRecordChangedText) + ": " + what +
           " changed by another program since the page loaded it; nothing was written";
}

bool SameValues(const RatedValues& a, const RatedValues& b) {
    for (const RatedField& f : kRatedFields)
        if (a.*f.value != b.*f.value) return false;
    return true;
}

// Why the driver is no longer what the page loaded, or "".
std::string ChangedSince(const ArchiveImage& image, const RatedData& side, int code, const LoadedDriver& loaded) {
    const std::string record = ChangedText("the record was");
    // Without a tag the caller wants a new driver, so a used code is a conflict and a free one
    // passes without a look at the rated data.
    if (!loaded.record) return image.Used(code) ? record : "";
    if (RecordTag(image.Record(code)) != *loaded.record) return record;
    // An empty part still counts as loaded: it says there was no entry, so an entry added since is
    // a conflict. A deletion passes none and skips this test.
    if (loaded.rated && RatedTagPart(side, code) != *loaded.rated)
        return ChangedText("the driver's rated data (XLIN, PE, LE) were");
    return "";
}

// The import's row that makes `values` the entry of the driver whose
// record's model is `model`.
ImportedDriver RatedRow(int code, std::string_view model, const RatedValues& values) {
    ImportedDriver row;
    row.code = code;
    row.model = std::string(model);
    row.rated = values;
    return row;
}

ServiceError StorageError(std::string reason) {
    while (!reason.empty() && reason.back() == '\n') reason.pop_back();
    return ServiceError{ServiceErrorKind::Storage, "", std::move(reason)};
}

constexpr const char* kNothingWritten = "the driver was not saved; nothing was written";

}  // namespace

DriverStore::DriverStore(ArchivePlace place) : place_(std::move(place)) {}

ServiceResult<StoredDriver> DriverStore::Save(int code, const std::string& record, const RatedValues& values,
                                              const LoadedDriver& loaded) const {
    LockedArchive archive;
    if (const Result<void> opened = archive.Open(place_.path, true, place_.lock_wait_ms); !opened)
        return StorageError(opened.why().text);
    ArchiveImage image = archive.image();
    if (!image.exists) return ServiceError{ServiceErrorKind::NoDriver, "", Shown(place_.path) + ": no archive there"};
    // Everything below under the one lock: what the page loaded is
    // compared with what is there, and nothing else writes in between.
    const RatedDataLoad side = LoadRatedData(RatedDataPath(place_.path));
    if (const std::string unread = UnreadRatedText(place_.path, side); !unread.empty()) return StorageError(unread);
    if (const std::string why = ChangedSince(image, side.data, code, loaded); !why.empty())
        return ServiceError{ServiceErrorKind::Conflict, "", why};

    const std::string_view model = std::string_view(record).substr(kModelOffset, kModelLength);
    StoredDriver stored{record, side.data};
    RatedImport import;
    if (const Result<void> read = import.Load(place_.path); !read) return StorageError(read.why().text);
    const std::vector<ImportedDriver> rows = {RatedRow(code, model, values)};  // the import keeps pointers into it
    // The lookup goes by the model in the new record. Renaming a driver while keeping its XLIN
    // finds no values under the new name, so the entry is written again for it.
    if (!SameValues(LookUpRated(side.data, code, model).values, values)) {
        import.Apply(rows);
        // Keeps the returned copy in step with the side file, since the driver's new tag is made
        // from it.
        PutRated(stored.rated, code, model, values);
    }
    if (const Result<void> written = import.Write(); !written)
        return StorageError(written.why().text + "\n" + kNothingWritten);
    // A save that alters the rated data alone leaves the archive file as it is.
    if (record != image.Record(code)) {
        image.Put(code, reinterpret_cast<const uint8_t*>(record.data()));
        if (const Result<void> put = archive.Replace(image.bytes); !put) {
            const Result<void> back = import.PutBack();
            // "Nothing was written" is told when the side file went back; otherwise the reason it
            // did not is given.
            return StorageError(Shown(put.why().text) + "\n" +
                                (back ? kNothingWritten : back.why().text + "\nthe driver's record was not saved"));
        }
    }
    return stored;
}

}  // namespace tvk::service
