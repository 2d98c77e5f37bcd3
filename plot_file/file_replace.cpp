/*
 * Fills a temporary file beside the target, then renames it over the target, so that a reader
 * meets the old content or the new, never a part. The first error is kept through the later steps
 * and decides between the rename and the removal of the temporary.
 */
#include "plot_file/file_replace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tvk {

namespace {

// "b4.svg" gives "." and "/b4.svg" gives "/".
std::string Folder(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Because(int err) { return err > 0 ? std::strerror(err) : "the picture could not be drawn"; }

// The permissions a newly created file gets under the process's umask
// (mkstemp makes its file readable by the owner only).
mode_t NewFileMode() {
    // The umask can be read only by setting it, hence the second call that puts it back.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

int WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        // write may take fewer bytes than asked; the loop goes on from where it stopped.
        const ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        p += n;
        size -= size_t(n);
    }
    return 0;
}

std::string ReplaceFile(const std::string& path, const std::function<int(int fd)>& fill) {
    const std::string folder = Folder(path);
    const std::string base = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    // The same folder keeps the rename within one file system, where it is atomic.
    std::string temp = folder + "/." + base + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return "cannot create a file in " + folder + ": " + std::strerror(errno);
    int err = fill(fd);
    if (err == 0 && ::fchmod(fd, NewFileMode()) != 0) err = errno;
    if (err == 0) {
        // The data must reach the disk before the rename, or a crash could leave the new name on
        // incomplete content.
        while (::fdatasync(fd) != 0) {
            if (errno != EINTR) {
                err = errno;
                break;
            }
        }
    }
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && std::rename(temp.c_str(), path.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        return Because(err);
    }
    // The rename itself made durable.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return "";
}

}  // namespace tvk
