#include "workbench/archive_cache.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>

#include "archive/rated_data.h"

namespace tvk::workbench {

namespace {

// In the folder: another file put in the place of one of the two, or
// either removed (the names are matched; the folder's other files are
// seldom renamed, so their events cost little).
constexpr uint32_t kFolderChanges = IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF;
// On each of the two files: its bytes written, its size or times set.
constexpr uint32_t kFileChanges = IN_MODIFY | IN_ATTRIB;
// A watch drained of more than this many reads at a time is taken to
// tell of a change, rather than read on while events keep coming.
constexpr int kMostReads = 16;

}  // namespace

ArchiveCache::ArchiveCache(std::string archive, int lock_wait_ms)
    : archive_(std::move(archive)), lock_wait_ms_(lock_wait_ms) {
    const std::filesystem::path path(archive_);
    archive_name_ = path.filename().string();
    side_name_ = std::filesystem::path(RatedDataPath(archive_)).filename().string();
    // An archive reached through a symbolic link changes in another folder
    // than the one watched: it is read at every request, as without a watch.
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec)) return;
    const std::string folder = path.has_parent_path() ? path.parent_path().string() : ".";
    watch_ = FileDescriptor(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (watch_.valid()) folder_watch_ = ::inotify_add_watch(watch_.get(), folder.c_str(), kFolderChanges);
    if (folder_watch_ < 0) (void)watch_.Close();
}

void ArchiveCache::WatchFiles() const {
    if (!watch_.valid()) return;
    // A file not there yet is told by the folder's watch when it comes.
    (void)::inotify_add_watch(watch_.get(), archive_.c_str(), kFileChanges);
    (void)::inotify_add_watch(watch_.get(), RatedDataPath(archive_).c_str(), kFileChanges);
}

bool ArchiveCache::Changed() const {
    if (!watch_.valid()) return true;
    bool changed = false;
    alignas(inotify_event) char buf[4096];
    int reads = 0;
    for (ssize_t n; (n = ::read(watch_.get(), buf, sizeof buf)) > 0;) {
        if (++reads > kMostReads) return true;
        for (const char* p = buf; p < buf + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            const std::string_view name = e->len ? std::string_view(e->name) : std::string_view();
            // An event of either file's own watch, a lost event, or the
            // folder itself gone or moved: the copy may be stale.
            if (e->wd != folder_watch_ || (e->mask & (IN_Q_OVERFLOW | IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) ||
                name == archive_name_ || name == side_name_)
                changed = true;
            p += sizeof(inotify_event) + e->len;
        }
    }
    return changed;
}

service::ServiceResult<ArchiveCopy> ArchiveCache::Current() const {
    std::lock_guard<std::mutex> hold(mutex_);
    // The watch is drained before the copy is read, so that a change
    // made while it is read is told at the next request.
    if (Changed() || !snapshot_) {
        snapshot_.reset();
        ++generation_;
        WatchFiles();  // the files now in place, before they are read
        service::ServiceResult<service::ArchiveSnapshot> read = service::ReadArchiveSnapshot(archive_, lock_wait_ms_);
        if (!read) return read.why();
        snapshot_ = std::make_shared<const service::ArchiveSnapshot>(std::move(read).value());
    }
    return ArchiveCopy{snapshot_, generation_};
}

service::ServiceResult<service::DesignDriver> ArchiveCache::Read(int code) const {
    const service::ServiceResult<ArchiveCopy> copy = Current();
    if (!copy) return copy.why();
    return service::DesignDriverOf(*copy->snapshot, archive_, code);
}

service::ServiceResult<service::DesignDriver> CopySource::Read(int code) const {
    return service::DesignDriverOf(*copy_.snapshot, archive_, code);
}

}  // namespace tvk::workbench
