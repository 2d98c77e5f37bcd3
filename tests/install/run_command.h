// Runs a program without a shell, its standard input from /dev/null, and
// collects its exit status and both output streams; after `timeout_seconds`
// (20 s unless told) it is ended.
#pragma once
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tvk {

struct CommandResult {
    int status = -1;  // exit status, or -1 when it did not exit normally
    std::string out, err;
};

inline CommandResult RunCommand(const std::vector<std::string>& argv, const std::string& dir = "",
                                const std::vector<std::string>& env = {}, unsigned timeout_seconds = 20) {
    int out_pipe[2], err_pipe[2];
    if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_RDONLY);
        dup2(null, 0);
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
        for (int fd : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1], null}) close(fd);
        if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        alarm(timeout_seconds);  // a program that hangs is ended (the alarm outlives exec)
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(out_pipe[1]);
    close(err_pipe[1]);
    CommandResult r;
    // Both pipes read in turn until both are closed (outputs here are small).
    char buf[4096];
    for (bool out_open = true, err_open = true; out_open || err_open;) {
        if (out_open) {
            const ssize_t n = read(out_pipe[0], buf, sizeof buf);
            if (n > 0) r.out.append(buf, size_t(n));
            else out_open = false;
        } else if (err_open) {
            const ssize_t n = read(err_pipe[0], buf, sizeof buf);
            if (n > 0) r.err.append(buf, size_t(n));
            else err_open = false;
        }
    }
    close(out_pipe[0]);
    close(err_pipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) r.status = WEXITSTATUS(status);
    return r;
}

}  // namespace tvk
