// The archive and its side file kept in memory for the designs a server
// makes, read again only after a change: watches on the two files and on
// their folder tell of every write, rename or removal of either, and the
// copy is then read anew under the archive's lock, as every read is.  So a design
// or a plot asked for again and again touches no file, and a driver saved
// by another program is designed from at the next request.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/files/file_descriptor.h"
#include "service/design_driver.h"

namespace tvk::workbench {

// The copy of the archive a request works on, and which copy it is: the
// count goes up each time the copy is read anew, so that what was made
// from an older copy is known for stale.
struct ArchiveCopy {
    std::shared_ptr<const service::ArchiveSnapshot> snapshot;
    uint64_t generation = 0;
};

class ArchiveCache : public service::DriverSource {
public:
    ArchiveCache(std::string archive, int lock_wait_ms);

    service::ServiceResult<service::DesignDriver> Read(int code) const override;

    // The copy as it stands now, read anew first when a file changed.
    service::ServiceResult<ArchiveCopy> Current() const;

    const std::string& archive() const { return archive_; }

private:
    // Whether the watch told of a change to the archive or its side file
    // since it was last asked (always, without a watch).
    bool Changed() const;
    // Watches the archive and its side file now at their paths.
    void WatchFiles() const;

    std::string archive_, archive_name_, side_name_;
    int lock_wait_ms_;
    FileDescriptor watch_;
    int folder_watch_ = -1;
    // Held only while the watch is asked and the copy replaced: the copy a
    // request was given stays whole for it while another is read.
    mutable std::mutex mutex_;
    mutable std::shared_ptr<const service::ArchiveSnapshot> snapshot_;
    mutable uint64_t generation_ = 0;
};

// The drivers of one copy of the archive, for a design made wholly from it.
class CopySource : public service::DriverSource {
public:
    CopySource(const ArchiveCopy& copy, const std::string& archive) : copy_(copy), archive_(archive) {}
    service::ServiceResult<service::DesignDriver> Read(int code) const override;

private:
    ArchiveCopy copy_;
    const std::string& archive_;
};

}  // namespace tvk::workbench
