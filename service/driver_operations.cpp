#include "service/driver_operations.h"

#include <algorithm>

#include "archive/driver_record.h"
#include "archive/mbf.h"
#include "core/failure.h"
#include "service/driver_store.h"
#include "service/driver_tag.h"
#include "service/driver_views.h"
#include "service/import_rows.h"
#include "service/input_rows.h"
#include "service/messages.h"
#include "service/plain_text.h"
#include "service/rated_messages.h"
#include "service/sheet_completion.h"

namespace tvk::service {

namespace {

// The name a driver sent by a page goes by in its fault report.
constexpr const char* kDriverName = "driver";

ServiceError StorageError(std::string reason) { return ServiceError{ServiceErrorKind::Storage, "", std::move(reason)}; }

// The archive read under its shared lock, and the side file under the
// same lock when `rated`, so that the two agree.
ServiceResult<ArchiveImage> ReadArchive(const ArchivePlace& place, RatedDataLoad* rated = nullptr) {
    LockedArchive archive;
    if (const Result<void> opened = archive.Open(place.path, false, place.lock_wait_ms); !opened)
        return StorageError(Shown(opened.why().text));
    if (!archive.image().exists)
        return ServiceError{ServiceErrorKind::NoDriver, "",
                            Shown(place.path) + ": no archive there (TVKINIT creates one, tarvek import fills one)"};
    if (rated) *rated = LoadRatedData(RatedDataPath(place.path));
    return archive.image();
}

std::string ModelBytes(const std::string& record) { return record.substr(kModelOffset, kModelLength); }

DriverReport ReportOf(int code, const std::string& record, const RatedData& side, std::string notices = "") {
    return DriverReport{code, record, LookUpRated(side, code, ModelBytes(record)),
                        DriverTag(RecordTag(record), side, code), std::move(notices)};
}

// The faults of a driver sent by a page, as one reason of lines.
ServiceError Faults(const std::vector<InputError>& errors) {
    std::string text;
    for (const InputError& e : errors) text += ReportLine(kDriverName, e);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return ServiceError{ServiceErrorKind::Refused, "", text};
}

// The record's 86 bytes; none when a value has no form in the archive's
// numbers.
std::optional<std::string> RecordBytes(const DriverRecord& d) {
    uint8_t record[kRecordSize];
    try {
        EncodeRecord(d, record, 0);
    } catch (const Failure&) {
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(record), kRecordSize);
}

struct SentDriver {
    std::string record;
    RatedValues rated;
};

// The record a driver sent by a page stands for, and its rated data,
// checked as an import row; what is derived on reading is read past.
ServiceResult<SentDriver> DriverFromJson(const SaveRequest& request) {
    InputTable table;
    InputError bad;
    if (!ReadInputRows("[" + request.json + "]", table, bad) || table.csv || table.rows.size() != 1) {
        if (bad.reason.empty()) bad.reason = "not one driver as a JSON object";
        return Faults({bad});
    }
    std::vector<InputError> errors = table.unread;
    for (const InputCell& c : table.rows[0].cells) {
        std::string reason = ControlCharacterRefusal("the name of a value", c.name);
        if (reason.empty() && c.kind == CellKind::Text) reason = ControlCharacterRefusal(c.name, c.text);
        if (!reason.empty()) errors.push_back({c.line, "", reason});
    }
    std::vector<ImportedDriver> drivers;
    if (errors.empty()) CheckRows(table, request.derive, drivers, errors);
    if (errors.empty() && drivers.size() == 1 && drivers[0].code != request.code)
        errors.push_back({drivers[0].line, "code", "the code is not the one of the driver's address"});
    if (!errors.empty()) return Faults(errors);
    const ImportedDriver& d = drivers[0];
    DriverRecord out;
    if (request.derive) {
        Result<DriverRecord, SheetRefusal> sheet = CompleteFromDataSheet(d);
        if (!sheet) return Faults({{d.line, sheet.why().field, sheet.why().reason}});
        out = std::move(*sheet);
    } else {
        out.code = int16_t(d.code);
        out.model = d.model;
        out.model.resize(kModelLength, ' ');
        for (size_t i = 0; i < kRecordValues.size(); ++i) out.*kRecordValues[i] = FromMbf(d.values[i].data());
    }
    const std::optional<std::string> bytes = RecordBytes(out);
    if (!bytes) return Faults({{d.line, "", "a value lies beyond the archive's number range"}});
    return SentDriver{*bytes, d.rated};
}

// The answer of a save: the driver as this save stored it (the bytes it
// wrote under its lock, not read again once another program may have
// written after it).
ServiceResult<DriverReport> Stored(int code, const ServiceResult<StoredDriver>& s) {
    if (!s) return s.why();
    return ReportOf(code, s->record, s->rated);
}

}  // namespace

ServiceError NoDriverError(int code) {
    return ServiceError{ServiceErrorKind::NoDriver, "", "no driver with code " + std::to_string(code)};
}

ServiceResult<DriverList> ListDrivers(const ArchivePlace& place) {
    ServiceResult<ArchiveImage> image = ReadArchive(place);
    if (!image) return image.why();
    return DriverList{std::move(image).value()};
}

ServiceResult<DriverReport> ShowDriver(const ArchivePlace& place, int code) {
    RatedDataLoad rated;
    const ServiceResult<ArchiveImage> image = ReadArchive(place, &rated);
    if (!image) return image.why();
    if (!image->Used(code)) return NoDriverError(code);
    // The record is shown whatever the side file holds: what cannot be
    // used of it is only told.
    return ReportOf(code, image->Record(code), rated.data,
                    UnreadRatedText(place.path, rated) + IgnoredRatedText(place.path, rated, code));
}

ServiceResult<DriverExport> ExportDrivers(const ArchivePlace& place) {
    RatedDataLoad rated;
    ServiceResult<ArchiveImage> image = ReadArchive(place, &rated);
    if (!image) return image.why();
    if (std::string unread = UnreadRatedText(place.path, rated); !unread.empty()) {
        unread.pop_back();
        return StorageError(std::move(unread));
    }
    std::string notices = IgnoredRatedText(place.path, rated, 0, "left out") +
                          StaleRatedText(place.path, StaleRatedEntries(*image, rated.data));
    return DriverExport{std::move(image).value(), std::move(rated.data), std::move(notices)};
}

ServiceResult<DriverReport> SaveDriver(const ArchivePlace& place, const SaveRequest& request) {
    const ServiceResult<SentDriver> sent = DriverFromJson(request);
    if (!sent) return sent.why();
    // A save over what a page loaded needs its rated data too to be what
    // the page was shown, or the page's old values would replace another
    // page's newer ones; an insertion needs the code still free.
    LoadedDriver loaded;
    if (request.expected) {
        const TagParts parts = SplitDriverTag(*request.expected);
        loaded = {parts.record, parts.rated};
    }
    return Stored(request.code, DriverStore(place).Save(request.code, sent->record, sent->rated, loaded));
}

ServiceResult<DriverReport> DeleteDriver(const ArchivePlace& place, int code, const std::string& expected) {
    if (const ServiceResult<DriverReport> found = ShowDriver(place, code); !found) return found;
    DriverRecord freed;
    ClearDriver(freed, kKeepNothing);
    const std::optional<std::string> record = RecordBytes(freed);
    if (!record) return StorageError("an emptied record has no form in the archive's numbers");
    // Deleting needs the record as loaded, whatever the side file says.
    return Stored(code, DriverStore(place).Save(code, *record, {}, {SplitDriverTag(expected).record, {}}));
}

}  // namespace tvk::service
