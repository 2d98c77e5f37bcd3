/*
 * Decides whether a command may write to a path, comparing it with the files that must be kept and
 * then looking at what kind of file is there. Files that exist are compared by identity; when
 * neither exists yet, the places where writing would create them are compared. Nothing is opened
 * or created by the code here, and an empty string stands for "no objection".
 */
#include "programs/tarvek_cli/output_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "archive/rated_data.h"
#include "platform/files/file_places.h"
#include "platform/devices/file_identity.h"

namespace tvk::cli {

namespace {

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The same folder, by device and inode, whatever name leads to it.
bool SameFolder(const std::string& a, const std::string& b) {
    struct stat x {}, y {};
    return ::stat(a.c_str(), &x) == 0 && ::stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

// Where writing through `path` would land: its symbolic links followed,
// also a last one that leads to no file yet.
std::string WrittenPlace(std::string path) {
    // The limit ends the walk when links lead round in a circle.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        char target[PATH_MAX];
        // readlink writes no terminating zero, so the string is built from the length it returns.
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
        if (n <= 0) break;
        const std::string to(target, size_t(n));
        // A relative target counts from the link's own folder: /a/link leading to b gives /a/b.
        path = to.front() == '/' ? to : FolderOf(path) + "/" + to;
    }
    return path;
}

}  // namespace

bool SameFileOrPlace(const std::string& a, const std::string& b) {
    if (SameFile(a, b)) return true;
    // A link to a missing file counts as not existing here, because stat follows it; WrittenPlace
    // then finds its target.
    if (Exists(a) || Exists(b)) return false;
    const std::string x = WrittenPlace(a), y = WrittenPlace(b);
    return NameOf(x) == NameOf(y) && SameFolder(FolderOf(x), FolderOf(y));
}

std::string NotARegularFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return "";
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (S_ISFIFO(st.st_mode)) return "a FIFO (named pipe)";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
    return "no regular file";
}

std::string RegularFileRefusal(const std::string& path) {
    const std::string kind = NotARegularFile(path);
    return kind.empty() ? "" : path + ": is " + kind + ", not a regular file; nothing written";
}

std::string OutputRefusal(const std::string& output, const std::string& archive, std::initializer_list<ReadFile> read) {
    if (output.empty() || output == "-") return "";
    const std::string side = archive.empty() ? "" : RatedDataPath(archive);
    const ReadFile kept[] = {{archive, "the archive"}, {side, "the archive's side file of rated data"}};
    const auto refused = [&](const ReadFile& f) -> std::string {
        // An empty path means there is no such file to protect, as when no archive is named.
        if (f.path.empty() || !SameFileOrPlace(output, f.path)) return "";
        return output + ": is " + f.what + " (" + f.path + "); nothing written";
    };
    for (const ReadFile& f : kept)
        if (std::string why = refused(f); !why.empty()) return why;
    for (const ReadFile& f : read)
        if (std::string why = refused(f); !why.empty()) return why;
    // Comes last, so that a clash with a file being read is the reason told first.
    return RegularFileRefusal(output);
}

}  // namespace tvk::cli
