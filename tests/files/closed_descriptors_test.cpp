// Each executable of the suite started with one of its standard descriptors
// closed: the first file a program opens would otherwise become standard
// output or error, and the terminal's output or a message would land in
// the archive.  The archive's bytes must come out as they went in.
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/archive/os_fixtures.h"

namespace tvk::testing {
namespace {

const std::string kBin = TVK_BIN_DIR;
const std::string kTools = TVK_TOOLS_DIR;

// Three records: the first empty, drivers 2 and 3 stored.
std::string ThreeRecordArchive() {
    std::string bytes(3 * 86, '\0');
    for (int code : {2, 3}) {
        std::string& b = bytes;
        const size_t at = size_t(code - 1) * 86;
        b[at] = char(code);
        const std::string model = "DRIVER " + std::to_string(code);
        b.replace(at + 2, model.size(), model);
    }
    return bytes;
}

struct Run {
    std::string name;                 // the case's name
    std::vector<std::string> argv;    // argv[0] is the executable's path
    std::string keys;                 // typed after the program is up
    bool archive_exists = true;
};

void PrintTo(const Run& r, std::ostream* os) { *os << r.name; }

// Runs `r` on a pseudo-terminal with `closed` (0, 1, 2, or -1 for none)
// closed, types its keys, and ends it by SIGTERM if it is still there.
void RunWithClosed(const Run& r, int closed, const std::string& folder) {
    int master = -1, slave = -1;
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, &ws), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::setsid();
        ::ioctl(slave, TIOCSCTTY, 0);
        for (int fd = 0; fd <= 2; ++fd) ::dup2(slave, fd);
        ::close(slave);
        ::close(master);
        if (closed >= 0) ::close(closed);
        if (::chdir(folder.c_str()) != 0) ::_exit(126);
        std::vector<char*> argv;
        for (const std::string& a : r.argv) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const std::string archive = "TARVEK_ARCHIVE=" + folder + "/ALTOP";
        const std::string printer = "TARVEK_PRINTER=" + folder + "/PRN";
        char* env[] = {const_cast<char*>("TERM=xterm"), const_cast<char*>(archive.c_str()),
                       const_cast<char*>(printer.c_str()), const_cast<char*>("LANG=C.UTF-8"), nullptr};
        ::execve(argv[0], argv.data(), env);
        ::_exit(127);
    }
    ::close(slave);
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    auto drain_for = [&](std::chrono::milliseconds span) {
        const auto until = std::chrono::steady_clock::now() + span;
        char buf[4096];
        while (std::chrono::steady_clock::now() < until) {
            while (::read(master, buf, sizeof buf) > 0) {
            }
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };
    bool ended = drain_for(std::chrono::milliseconds(400));
    if (!ended && !r.keys.empty()) {
        (void)!::write(master, r.keys.data(), r.keys.size());
        ended = drain_for(std::chrono::milliseconds(400));
    }
    if (!ended) {
        ::kill(pid, SIGTERM);
        if (!drain_for(std::chrono::milliseconds(2000))) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    ::close(master);
}

std::vector<Run> Runs() {
    return {
        {"TARVEK", {kBin + "/TARVEK"}, ""},
        {"TVKMENU", {kBin + "/TVKMENU"}, ""},
        {"TVKARCH", {kBin + "/TVKARCH"}, ""},
        {"TVKCLOSE", {kBin + "/TVKCLOSE"}, ""},
        {"TVKREFLX", {kBin + "/TVKREFLX"}, ""},
        // Record 1 is empty already: emptying it again leaves the bytes.
        {"TVKINIT", {kBin + "/TVKINIT"}, "1\r"},
        // A faulty row: the command opens the archive for writing and then
        // reports the fault on standard error.
        {"tarvek", {kBin + "/tarvek", "import", "bad.csv"}, ""},
        // The sample tool creates the archive, then tells so on standard
        // output.
        {"sample", {kTools + "/tvk-sample-archive"}, "", false},
    };
}

class ClosedDescriptor : public ::testing::TestWithParam<std::tuple<Run, int>> {};

TEST_P(ClosedDescriptor, LeavesTheArchiveAsItWould) {
    const auto& [run, closed] = GetParam();
    // What the run leaves with every descriptor open.
    TempFolder reference;
    WriteFile(reference / "bad.csv", "code,model,FS\n1000,X,30\n");
    if (run.archive_exists) WriteFile(reference / "ALTOP", ThreeRecordArchive());
    RunWithClosed(run, -1, reference.path());
    const std::string expected = ReadFile(reference / "ALTOP");
    ASSERT_FALSE(expected.empty());
    if (run.archive_exists) {
        ASSERT_EQ(expected, ThreeRecordArchive());
    }

    TempFolder dir;
    WriteFile(dir / "bad.csv", "code,model,FS\n1000,X,30\n");
    if (run.archive_exists) WriteFile(dir / "ALTOP", ThreeRecordArchive());
    RunWithClosed(run, closed, dir.path());
    EXPECT_EQ(ReadFile(dir / "ALTOP"), expected);
}

INSTANTIATE_TEST_SUITE_P(EveryExecutable, ClosedDescriptor,
                         ::testing::Combine(::testing::ValuesIn(Runs()), ::testing::Values(0, 1, 2)),
                         [](const auto& test) {
                             return std::get<0>(test.param).name + "_fd" + std::to_string(std::get<1>(test.param));
                         });

}  // namespace
}  // namespace tvk::testing
