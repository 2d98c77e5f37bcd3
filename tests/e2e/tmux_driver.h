// Drives a program of the suite in a real terminal: a private tmux server
// (its own socket, its own configuration) with one 80x25 window.
#pragma once
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/support/temp_folder.h"

namespace tvk::e2e {

// Runs a command without a shell and returns its standard output.
inline std::string Capture(const std::vector<std::string>& argv) {
    int fds[2];
    if (pipe(fds) != 0) return "";
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(fds[1]);
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return out;
}

class TmuxSession {
public:
    // Starts `command` (run by tmux through /bin/sh) in `dir` with the
    // environment assignments `env` ("NAME=value").  When the command ends,
    // the window shows "EXIT=<status>" and stays open.
    TmuxSession(const std::string& command, const std::string& dir, const std::vector<std::string>& env = {},
                int columns = 80, int rows = 25) {
        folder_ = made_.path();
        socket_ = folder_ + "/sock";
        std::ofstream(folder_ + "/tmux.conf") << "set -sg escape-time 10\nset -g status off\n"
                                                << "set -g default-terminal xterm-256color\n";
        std::string env_part;
        for (auto& e : env) env_part += "export '" + e + "'; ";
        std::string script = "cd '" + dir + "' && " + env_part + "TERM=xterm-256color " + command +
                             "; echo EXIT=$?; sleep 600";
        Tmux({"-f", folder_ + "/tmux.conf", "new-session", "-d", "-x", std::to_string(columns), "-y",
              std::to_string(rows), script});
    }
    ~TmuxSession() {
        Tmux({"kill-server"});  // the folder goes after, with the socket in it
    }

    std::string Tmux(std::vector<std::string> args) {
        args.insert(args.begin(), {"tmux", "-S", socket_});
        return Capture(args);
    }
    // tmux key names: "Enter", "Escape", "Up", "Down", "BSpace", or literal text.
    void Keys(const std::string& keys) { Tmux({"send-keys", keys}); }
    void Text(const std::string& text) { Tmux({"send-keys", "-l", text}); }
    // The 25 rows as UTF-8 text.
    std::string Screen() { return Tmux({"capture-pane", "-p"}); }
    // Waits until the screen holds `text`; false after the timeout.
    bool WaitFor(const std::string& text, int timeout_ms = 5000) {
        for (int waited = 0; waited < timeout_ms; waited += 50) {
            if (Screen().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // Row r (from 1) of the screen.
    std::string Row(int r) {
        std::string s = Screen();
        size_t pos = 0;
        for (int i = 1; i < r && pos != std::string::npos; ++i) {
            pos = s.find('\n', pos);
            if (pos != std::string::npos) ++pos;
        }
        if (pos == std::string::npos) return "";
        return s.substr(pos, s.find('\n', pos) - pos);
    }
    const std::string& folder() const { return folder_; }
    // Whether the terminal bell rang in the window since it started.
    bool Bell() { return Tmux({"display", "-p", "#{window_bell_flag}"}).substr(0, 1) == "1"; }
    void Resize(int columns, int rows) {
        Tmux({"resize-window", "-x", std::to_string(columns), "-y", std::to_string(rows)});
    }
    // The process id of the program running under the window's shell.
    int ProgramPid() {
        std::string shell = Tmux({"display", "-p", "#{pane_pid}"});
        std::string child = Capture({"pgrep", "-P", std::to_string(std::atoi(shell.c_str()))});
        return std::atoi(child.c_str());
    }

private:
    tvk::testing::TempFolder made_{"tvk-tmux"};
    std::string folder_, socket_;
};

// The folder of the built programs (set by CMake as TVK_BIN_DIR).
inline std::string BinDir() {
#ifdef TVK_BIN_DIR
    return TVK_BIN_DIR;
#else
    return "build/bin";
#endif
}

}  // namespace tvk::e2e
