// A program of the suite on a pseudo-terminal of 80x25, as a user starts it:
// the processor time and resident memory it has taken when its first screen
// stands idle (TVKMENU against a plain ncursesw program drawing the same
// frame, started in the same run), and how often it wakes up a second while
// it waits for a key.  The programs are those of the build, or of the folder
// in TVK_BENCH_BIN_DIR (to measure another build).
#include <benchmark/benchmark.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "programs/tvkmenu/tvkmenu.h"
#include "tests/support/memory/test_platform.h"

namespace tvk {
namespace {

std::string BinDir() {
    const char* dir = std::getenv("TVK_BENCH_BIN_DIR");
    return dir && *dir ? dir : TVK_BIN_DIR;
}

std::string TempFolder() {
    static const std::string dir = [] {
        char tmpl[] = "/tmp/tvk-bench-XXXXXX";
        return std::string(mkdtemp(tmpl));
    }();
    return dir;
}

// TVKMENU's first screen, from the program itself on the in-memory
// platform, as the plain program reads it.
std::string MenuFrameFile() {
    static const std::string path = [] {
        TestPlatform t;
        RunUntilStop([&] { return RunTvkmenu(t.platform); });
        std::ostringstream out;
        for (int r = 1; r <= kRows; ++r) out << t.Row(r) << "\n";
        for (int r = 1; r <= kRows; ++r) {
            for (int c = 1; c <= kCols; ++c) {
                char hex[3];
                std::snprintf(hex, sizeof hex, "%02x", t.AttrAt(r, c));
                out << hex;
            }
            out << "\n";
        }
        const std::string file = TempFolder() + "/menu.frame";
        std::ofstream(file) << out.str();
        return file;
    }();
    return path;
}

struct Sched {
    long long cpu_ns = 0, slices = 0;
};
Sched ReadSched(pid_t pid) {
    Sched s;
    long long waiting = 0;
    std::ifstream("/proc/" + std::to_string(pid) + "/schedstat") >> s.cpu_ns >> waiting >> s.slices;
    return s;
}
long ResidentKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// A program running on its own pseudo-terminal, its output read and
// thrown away.
class Running {
public:
    explicit Running(const std::vector<std::string>& argv) {
        winsize ws{};
        ws.ws_row = 25, ws.ws_col = 80;
        pid_ = forkpty(&master_, nullptr, nullptr, &ws);
        if (pid_ == 0) {
            setenv("TERM", "xterm-256color", 1);
            setenv("TARVEK_ARCHIVE", (TempFolder() + "/ALTOP").c_str(), 1);
            unsetenv("TMUX");
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
    }
    ~Running() {
        kill(pid_, SIGTERM);
        Drain(50);
        waitpid(pid_, nullptr, 0);
        close(master_);
    }
    // Reads what the program draws until it has drawn nothing for `quiet_ms`.
    void Drain(int quiet_ms) {
        char buf[4096];
        pollfd p{master_, POLLIN, 0};
        while (poll(&p, 1, quiet_ms) > 0 && read(master_, buf, sizeof buf) > 0) {
        }
    }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int master_ = -1;
};

// Processor time and memory at the idle first screen.
void BM_FirstScreen(benchmark::State& state, bool plain) {
    const std::vector<std::string> argv =
        plain ? std::vector<std::string>{std::string(TVK_BIN_DIR) + "/../bench/plain_curses_frame", MenuFrameFile()}
              : std::vector<std::string>{BinDir() + "/TVKMENU"};
    double cpu_ms = 0, rss_kb = 0;
    for (auto _ : state) {
        Running program(argv);
        program.Drain(300);
        cpu_ms += double(ReadSched(program.pid()).cpu_ns) / 1e6;
        rss_kb += double(ResidentKb(program.pid()));
    }
    state.counters["cpu_ms"] = cpu_ms / double(state.iterations());
    state.counters["rss_kb"] = rss_kb / double(state.iterations());
}
BENCHMARK_CAPTURE(BM_FirstScreen, TVKMENU, false)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstScreen, plain_ncurses, true)->Iterations(10)->Unit(benchmark::kMillisecond);

// Wake-ups a second of a program waiting at its first screen, over two
// seconds.
void BM_IdleWakeUps(benchmark::State& state, const char* name) {
    double wakeups = 0;
    for (auto _ : state) {
        Running program({BinDir() + "/" + name});
        program.Drain(300);
        const Sched before = ReadSched(program.pid());
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const Sched after = ReadSched(program.pid());
        wakeups += double(after.slices - before.slices) / 2;
    }
    state.counters["wakeups_per_s"] = wakeups / double(state.iterations());
}
BENCHMARK_CAPTURE(BM_IdleWakeUps, TVKMENU, "TVKMENU")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IdleWakeUps, TVKARCH, "TVKARCH")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IdleWakeUps, TVKCLOSE, "TVKCLOSE")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tvk

BENCHMARK_MAIN();
