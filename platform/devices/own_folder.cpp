/*
 * Finds the running executable's folder and replaces the process by a program from that folder.
 * The string from OwnFolder is the `folder` of the other calls, and an errno from ExecSibling can
 * go to ExecFailureNumber.
 */
#include "platform/devices/own_folder.h"

#include "core/failure.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace tvk {

std::string OwnFolder(const char* argv0) {
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string path;
    if (n > 0 && buf[0] == '/') {
        // readlink writes no terminating zero, so the length it returned bounds the copy.
        path.assign(buf, size_t(n));
    } else if (argv0 && std::strchr(argv0, '/')) {
        path = argv0;
        if (path[0] != '/') {
            char cwd[PATH_MAX];
            if (!getcwd(cwd, sizeof cwd) || cwd[0] != '/') return "";
            path = std::string(cwd) + "/" + path;
        }
    } else {
        return "";
    }
    const auto slash = path.rfind('/');
    // For "/prog" the slash is at 0 and an empty folder would mean "not found", hence "/".
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string SiblingPath(const std::string& folder, const std::string& program) {
    return (folder == "/" ? "" : folder) + "/" + program;
}

int ExecSibling(const std::string& folder, const std::string& program) {
    // An empty folder would otherwise give "/program", a path in the root.
    if (folder.empty()) return ENOENT;
    const std::string target = SiblingPath(folder, program);
    // A successful exec discards unwritten stdio buffers.
    std::fflush(nullptr);
    char* const args[] = {const_cast<char*>(target.c_str()), nullptr};
    execv(target.c_str(), args);
    return errno;
}

int ExecFailureNumber(int err) {
    if (err == ENOENT || err == ENOTDIR) return kFileNotFound;
    if (err == EACCES || err == EPERM) return kPermissionDenied;
    return kDeviceIoError;
}

}  // namespace tvk
