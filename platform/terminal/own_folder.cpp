/*
 * Finds the running executable's folder and replaces the process with a program from it, turning a
 * failed exec's errno into a failure number.
 */
#include "platform/terminal/own_folder.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <unistd.h>

namespace tvk {

std::string OwnFolder(const char* argv0) {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    // readlink adds no terminating NUL, so the length comes from n.
    std::string path = n > 0 ? std::string(buf, size_t(n)) : std::string(argv0 ? argv0 : "");
    auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

int ExecSibling(const std::string& folder, const std::string& program) {
    const std::string target = folder + "/" + program;
    // A successful exec discards unwritten stdio buffers, so they are flushed first.
    std::fflush(nullptr);
    char* const args[] = {const_cast<char*>(program.c_str()), nullptr};
    execv(target.c_str(), args);
    return errno;
}

int ExecFailureNumber(int err) {
    if (err == ENOENT || err == ENOTDIR) return 53;
    if (err == EACCES || err == EPERM) return 70;
    return 57;
}

}  // namespace tvk
