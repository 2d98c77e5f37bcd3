/*
 * Puts a byte string, or whatever a callback produces, at a path. Links are resolved first;
 * WriteFileWhole then writes straight to an existing target that is not a regular file and passes
 * everything else, a missing target included, to ReplaceFileBy. There the callback's output is
 * committed only if no earlier step failed.
 */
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

// Writes all of `bytes` to `fd`.
std::error_code WriteAll(int fd, const std::string& bytes) {
    // A write may take fewer bytes than asked: with 4 of 10 taken, the next pass sends 6 from
    // offset 4.
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A return of 0 sets no errno, so EIO keeps it from passing as success.
        if (n <= 0) return {n == 0 ? EIO : errno, std::system_category()};
        done += size_t(n);
    }
    return {};
}

}  // namespace

Result<void> ReplaceFileBy(const std::string& path,
                           const std::function<std::error_code(ReplacementFile& file)>& write) {
    const std::string target = FileBehindLinks(path);
    struct stat st {};
    const bool replaced = ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    // The mask drops the file type and keeps the mode bits: 0100644 gives 0644.
    ReplacementFile file(target, replaced ? st.st_mode & 07777 : UsualFileMode());
    if (replaced) file.KeepOwner(st.st_uid, st.st_gid);
    if (const std::error_code err = file.Create()) return Reason{SystemError(FolderOf(target), err.value())};
    std::error_code err = write(file);
    if (!err) err = file.Commit();
    if (err) return Reason{SystemError(path, err.value())};
    SyncFolder(FolderOf(target));  // the rename made durable; the file is in place either way
    return {};
}

Result<void> WriteFileWhole(const std::string& path, const std::string& bytes) {
    const std::string target = FileBehindLinks(path);
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        // A terminal, a pipe or another device: written straight.
        FileDescriptor fd = FileDescriptor::Open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (!fd) return Reason{SystemError(path, errno)};
        std::error_code err = WriteAll(fd.get(), bytes);
        // Closing may report a failure the writes did not; an earlier write error takes
        // precedence.
        if (const std::error_code closed = fd.Close(); closed && !err) err = closed;
        if (err) return Reason{SystemError(path, err.value())};
        return {};
    }
    return ReplaceFileBy(path, [&](ReplacementFile& file) { return file.Write(bytes.data(), bytes.size()); });
}

}  // namespace tvk::cli
