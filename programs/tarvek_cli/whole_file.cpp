#include "programs/tarvek_cli/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/file_descriptor.h"
#include "platform/files/file_places.h"
#include "programs/tarvek_cli/messages.h"

namespace tvk::cli {

namespace {

// Writes all of `bytes` to `fd`; 0 or the errno.
int WriteAll(int fd, const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n == 0 ? EIO : errno;
        done += size_t(n);
    }
    return 0;
}

}  // namespace

bool ReplaceFileBy(const std::string& path, const std::function<int(ReplacementFile& file)>& write,
                   std::string& error) {
    const std::string target = FileBehindLinks(path);
    struct stat st {};
    const bool replaced = ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    ReplacementFile file(target, replaced ? st.st_mode & 07777 : UsualFileMode());
    if (replaced) file.KeepOwner(st.st_uid, st.st_gid);
    if (const int err = file.Create()) {
        error = SystemError(FolderOf(target), err);
        return false;
    }
    int err = write(file);
    if (err == 0) err = file.Commit();
    if (err != 0) {
        error = SystemError(path, err);
        return false;
    }
    SyncFolder(FolderOf(target));  // the rename made durable; the file is in place either way
    return true;
}

bool WriteFileWhole(const std::string& path, const std::string& bytes, std::string& error) {
    const std::string target = FileBehindLinks(path);
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        // A terminal, a pipe or another device: written straight.
        FileDescriptor fd = FileDescriptor::Open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (!fd) {
            error = SystemError(path, errno);
            return false;
        }
        int err = WriteAll(fd.get(), bytes);
        if (const std::error_code closed = fd.Close(); closed && err == 0) err = closed.value();
        if (err != 0) {
            error = SystemError(path, err);
            return false;
        }
        return true;
    }
    return ReplaceFileBy(
        path, [&](ReplacementFile& file) { return file.Write(bytes.data(), bytes.size()); }, error);
}

}  // namespace tvk::cli
