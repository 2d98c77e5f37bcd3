// Small helpers for the tests that use the real file system.
#pragma once
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace tvk::testing {

// A fresh folder, removed afterwards.
using TempDir = TempFolder;

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Writes past `bytes` in any file fail with EFBIG while this lives (the
// signal that would end the process is ignored meanwhile).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        old_handler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit l = saved_;
        l.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &l);
    }
    ~FileSizeLimit() { Lift(); }
    void Lift() {
        if (lifted_) return;
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, old_handler_);
        lifted_ = true;
    }

private:
    rlimit saved_{};
    sighandler_t old_handler_{};
    bool lifted_ = false;
};

// Runs `body` as an unprivileged user (the file permissions apply to it)
// and returns the numbers it gives back.  As root, the body runs in a child
// process that gives up root first.
inline std::vector<int> AsUnprivileged(const std::function<std::vector<int>()>& body) {
    if (::geteuid() != 0) return body();
    int p[2];
    if (::pipe(p) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(p[0]);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        for (int v : body()) (void)!::write(p[1], &v, sizeof v);
        ::_exit(0);
    }
    ::close(p[1]);
    std::vector<int> out;
    int v;
    while (::read(p[0], &v, sizeof v) == sizeof v) out.push_back(v);
    ::close(p[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return out;
}

}  // namespace tvk::testing
