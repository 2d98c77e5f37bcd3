/*
 * Saves one driver record only if it is still the one the caller was shown. The record is read,
 * the tag of its stored bytes compared with the expected one, and the new values written through a
 * store that makes its own check for a change in between. The checked store and the raw read of
 * the bytes share one device object. Device and archive failures come back as text in the result.
 */
#include "workbench/record_store.h"

#include <cstring>
#include <memory>

#include "archive/archive_file.h"
#include "core/failure.h"
#include "platform/devices/device_factory.h"
#include "workbench/hex_text.h"

namespace tvk::workbench {

namespace {

// The length is given outright because a record may hold zero bytes, which would end a C string
// early.
std::string Bytes(const uint8_t* b) { return std::string(reinterpret_cast<const char*>(b), kRecordSize); }

std::string DeviceReason(const std::string& archive, std::error_code e) {
    if (e.category() == FailureCategory()) {
        switch (e.value()) {
            case kDiskNotReady: return archive + ": the record is locked by another program (the wait ran out)";
            case kDiskFull: return archive + ": the disk is full";
            case kPermissionDenied: return archive + ": the archive may not be written";
            case kOverflow: return "a value lies beyond the archive's number range (failure " + std::to_string(e.value()) + ")";
            default: break;
        }
        return archive + ": the archive cannot be read or written (failure " + std::to_string(e.value()) + ")";
    }
    return archive + ": " + e.message();
}

}  // namespace

std::string RecordTag(const std::string& record) {
    std::string tag = "\"";
    tag += HexText(record);
    tag += '"';
    return tag;
}

SaveResult SaveRecord(const std::string& archive, int lock_wait_ms, int code, const DriverRecord& d,
                      const std::string& expected) {
    SaveResult r;
    const std::unique_ptr<RecordFile> file = MakeFileRecordFile(lock_wait_ms);
    ArchiveFile store{*file};
    // The outcome stays at its default, Failed, and the store is closed before the result is
    // copied out.
    const auto failed = [&](std::error_code e) {
        r.reason = DeviceReason(archive, e);
        (void)store.Close();
        return r;
    };
    if (const std::error_code e = store.Open(archive)) return failed(e);
    // The record as the save will expect it, then its bytes as stored (read
    // after it, so that a change in between fails the save's own check
    // rather than slipping past the tag).
    RecordRead got{};
    if (const std::error_code e = store.Read(code, got)) return failed(e);
    uint8_t loaded[kRecordSize];
    bool past_end = false;
    if (const int e = file->Reopen()) return failed(FailureCode(e));
    if (const int e = file->Read(code, loaded, past_end)) return failed(FailureCode(e));
    r.stored = Bytes(loaded);
    if (!expected.empty() && RecordTag(r.stored) != expected) {
        r.outcome = SaveOutcome::Changed;
        (void)store.Close();
        return r;
    }
    const SaveOver over = expected.empty() ? SaveOver::FreeCode : SaveOver::LoadedRecord;
    if (const std::error_code e = store.Save(code, d, over)) {
        // Losing to another program's change is Changed, not Failed, and carries no reason; stored
        // keeps the bytes read above, which may predate that change.
        if (e != SaveRefusal::kChangedMeanwhile) return failed(e);
        r.outcome = SaveOutcome::Changed;
        (void)store.Close();
        return r;
    }
    uint8_t saved[kRecordSize];
    // The bytes reported are encoded from d, not read back from the archive.
    EncodeRecord(d, saved, 0);
    r.stored = Bytes(saved);
    r.outcome = SaveOutcome::Saved;
    (void)store.Close();
    return r;
}

}  // namespace tvk::workbench
