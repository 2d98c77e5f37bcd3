/*
 * Compares what the system reports for each file, never the path text.
 */
#include "platform/devices/file_identity.h"

#include <sys/stat.h>

namespace tvk {

namespace {

// Inode numbers repeat across devices, so both must match.
bool Same(const struct stat& x, const struct stat& y) { return x.st_dev == y.st_dev && x.st_ino == y.st_ino; }

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
    struct stat x {}, y {};
    // A failed stat also gives false, so false does not prove the files differ.
    return ::stat(a.c_str(), &x) == 0 && ::stat(b.c_str(), &y) == 0 && Same(x, y);
}

bool SameFile(int fd, const std::string& path) {
    struct stat x {}, y {};
    return ::fstat(fd, &x) == 0 && ::stat(path.c_str(), &y) == 0 && Same(x, y);
}

}  // namespace tvk
