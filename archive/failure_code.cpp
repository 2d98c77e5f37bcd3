/*
 * Gives failure numbers and archive refusals their texts through two std::error_category objects,
 * and brings any error code back to one failure number. A code is a number plus the address of its
 * category, so each accessor hands out one static object; the category comparisons in
 * FailureNumberOf depend on that.
 */
#include "archive/failure_code.h"

#include <cerrno>
#include <string>

#include "archive/whole_archive.h"
#include "core/failure.h"

namespace tvk {

namespace {

class FailureCategoryImpl : public std::error_category {
public:
    const char* name() const noexcept override { return "tvk-failure"; }
    std::string message(int n) const override {
        switch (n) {
            case kFileNotFound: return "file or folder not found";
            case kDeviceIoError: return "device input/output error";
            case kDiskFull: return "disk full";
            case kBadRecordNumber: return "bad record number";
            case kPermissionDenied: return "the file may not be written";
            // The category is given a bare number, so the wait is not known here and the text
            // leaves the milliseconds out.
            case kDiskNotReady: return LockedByAnotherProgramText(std::nullopt);
            case kDiskMediaError: return "media error";
            default: return "failure " + std::to_string(n);
        }
    }
};

class RefusalCategoryImpl : public std::error_category {
public:
    const char* name() const noexcept override { return "tvk-archive"; }
    std::string message(int n) const override {
        // The cast takes any int; a number that is no enumerator passes the switch and gets the
        // general text after it.
        switch (ArchiveRefusal(n)) {
            case ArchiveRefusal::kTooLarge:
                return "holds more than the " + std::to_string(kArchiveRecords) + " records of an archive";
            case ArchiveRefusal::kSeveralNames: return "has more than one name (hard links)";
            case ArchiveRefusal::kCreatedMeanwhile: return "created by another program meanwhile";
            case ArchiveRefusal::kNotRegular: return "not a regular file";
        }
        return "refused";
    }
};

}  // namespace

std::string LockedByAnotherProgramText(std::optional<long long> waited_ms) {
    const std::string held = waited_ms ? " (its records stayed locked for " + std::to_string(*waited_ms) + " ms)" : "";
    return "in use by another program" + held + "; try again";
}

const std::error_category& FailureCategory() {
    static const FailureCategoryImpl category;
    return category;
}

const std::error_category& ArchiveRefusalCategory() {
    static const RefusalCategoryImpl category;
    return category;
}

int FailureNumberOf(std::error_code e) {
    if (!e) return 0;
    if (e.category() == FailureCategory()) return e.value();
    // Values of both categories are read as errno numbers: ENOSPC from either gives kDiskFull,
    // while EIO has no case and falls to kDeviceIoError.
    if (e.category() == std::generic_category() || e.category() == std::system_category()) {
        switch (e.value()) {
            case ENOENT:
            case ENOTDIR: return kFileNotFound;
            case ENOSPC:
            case EDQUOT:
            case EFBIG: return kDiskFull;
            case EACCES:
            case EPERM:
            case EROFS: return kPermissionDenied;
            default: return kDeviceIoError;
        }
    }
    // Codes of other categories end here, an ArchiveRefusal among them: its kTooLarge has the
    // value 1, which the errno switch would take for EPERM.
    return kDeviceIoError;
}

}  // namespace tvk
