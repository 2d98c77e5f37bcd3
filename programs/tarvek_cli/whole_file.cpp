#include "programs/tarvek_cli/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/file_places.h"
#include "programs/tarvek_cli/messages.h"

namespace tvk::cli {

bool ReplaceFileBy(const std::string& path, const std::function<int(ReplacementFile& file)>& write,
                   std::string& error) {
    const std::string target = FileBehindLinks(path);
    struct stat st {};
    const bool replaced = ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    const mode_t mode = replaced ? st.st_mode & 07777 : UsualFileMode();
    ReplacementFile file(target, mode);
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
        const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) {
            error = SystemError(path, errno);
            return false;
        }
        for (size_t done = 0; done < bytes.size();) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                error = SystemError(path, n == 0 ? EIO : errno);
                ::close(fd);
                return false;
            }
            done += size_t(n);
        }
        ::close(fd);
        return true;
    }
    return ReplaceFileBy(
        path, [&](ReplacementFile& file) { return file.Write(bytes.data(), bytes.size()); }, error);
}

}  // namespace tvk::cli
