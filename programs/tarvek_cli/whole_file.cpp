#include "programs/tarvek_cli/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tvk::cli {

namespace {

std::string SystemError(const std::string& path, int err) { return path + ": " + std::strerror(err); }

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

}  // namespace

bool SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return ok;
}

bool WriteFileBeside(const std::string& target, const std::string& bytes, mode_t mode, std::string& temp,
                     std::string& error) {
    std::string pattern = FolderOf(target) + "/." + NameOf(target) + "-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        error = SystemError(FolderOf(target), errno);
        return false;
    }
    temp = name.data();
    int err = 0;
    if (::fchmod(fd, mode) != 0 || !WriteAll(fd, bytes)) err = errno;
    while (err == 0 && ::fdatasync(fd) != 0)
        if (errno != EINTR) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) {
        error = SystemError(temp, err);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool WriteFileWhole(const std::string& path, const std::string& bytes, std::string& error) {
    std::string target = path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved)) target = resolved;
    mode_t mode = 0644;
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            // A terminal, a pipe or another device: written straight.
            const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd < 0 || !WriteAll(fd, bytes)) {
                error = SystemError(path, errno);
                if (fd >= 0) ::close(fd);
                return false;
            }
            ::close(fd);
            return true;
        }
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    std::string temp;
    if (!WriteFileBeside(target, bytes, mode, temp, error)) return false;
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        error = SystemError(path, errno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool ReplaceFileBy(const std::string& path, const std::function<bool(const std::string& temp)>& write,
                   std::string& error) {
    std::string target = path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved)) target = resolved;
    std::string temp;
    if (!WriteFileBeside(target, "", 0600, temp, error)) return false;
    bool ok = write(temp);
    if (ok) {
        const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
        ok = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ok = ok && ::chmod(temp.c_str(), 0666 & ~mask) == 0;
    }
    if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) {
        if (error.empty()) error = ok ? SystemError(path, errno) : path + ": could not be written";
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace tvk::cli
