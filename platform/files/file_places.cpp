/*
 * Cuts paths at their last slash as plain text, and asks the system for the umask, link targets
 * and folder syncs.
 */
#include "platform/files/file_places.h"

#include "platform/files/file_descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace tvk {

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t UsualFileMode() {
    // The umask can only be read by setting it; it is put back at once.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    // A umask of 027 gives 0640.
    return 0666 & ~mask;
}

// Any failure of realpath, not just a missing file, gives `path` back unchanged.
std::string FileBehindLinks(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

std::error_code SyncFolder(const std::string& folder) {
    const FileDescriptor fd = FileDescriptor::Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // An invalid descriptor short-circuits the test, so errno is still the one open left; fsync's
    // EINVAL counts as success.
    if (!fd || (::fsync(fd.get()) != 0 && errno != EINVAL)) return {errno, std::system_category()};
    return {};
}

}  // namespace tvk
