// The tarvek command's files when the process around it misbehaves: a
// file-size limit, a stop signal in the middle of a write, a writer killed
// outright, a file system that keeps no locks.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/file_descriptor.h"
#include "platform/files/live_temporaries.h"
#include "platform/files/replacement_file.h"
#include "tests/archive/os_fixtures.h"

namespace tvk::testing {
namespace {

const std::string kBin = TVK_BIN_DIR;

struct Outcome {
    int status = -1;  // the exit status, or 128 + the signal that ended it
    std::string err;
};

// Runs the tarvek command in `folder` with the archive there, standard
// error caught; `before_exec` runs in the child first.
Outcome Tarvek(const std::string& folder, const std::vector<std::string>& args,
               const std::vector<std::string>& extra_env = {}, void (*before_exec)() = nullptr) {
    const std::string err_path = folder + "/.stderr";
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0) ::_exit(126);
        std::FILE* err = std::freopen(err_path.c_str(), "w", stderr);
        if (!err) ::_exit(126);
        if (before_exec) before_exec();
        std::vector<std::string> all{kBin + "/tarvek"};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env{"TARVEK_ARCHIVE=" + folder + "/ALTOP", "LANG=C.UTF-8"};
        env.insert(env.end(), extra_env.begin(), extra_env.end());
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    Outcome o;
    int status = 0;
    ::waitpid(pid, &status, 0);
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    o.err = ReadFile(err_path);
    std::filesystem::remove(err_path);
    return o;
}

// An archive of three drivers, imported by the command itself.
struct CommandFiles : ::testing::Test {
    CommandFiles() {
        WriteFile(dir / "rows.csv", "code,model,FS,QTS,VAS,RE\n1,ONE,30,0.4,50,6\n2,TWO,40,0.3,20,6\n3,THREE,50,0.5,10,6\n");
        const Outcome o = Tarvek(dir.path(), {"import", "rows.csv"});
        EXPECT_EQ(o.status, 0) << o.err;
        std::filesystem::remove(dir / "rows.csv");
    }
    TempFolder dir;
};

// Past the file-size limit the write fails: a message, status 1, no signal
// death and no temporary left.
TEST_F(CommandFiles, AFileSizeLimitFailsTheWrite) {
    const Outcome o = Tarvek(dir.path(), {"export", "--format", "json", "--output", "big.json"}, {}, [] {
        rlimit l{};
        l.rlim_cur = l.rlim_max = 64;
        ::setrlimit(RLIMIT_FSIZE, &l);
    });
    EXPECT_EQ(o.status, 1) << o.err;
    EXPECT_NE(o.err.find("big.json"), std::string::npos) << o.err;
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"ALTOP"});
}

// A file system without locks: the command says so, not "cannot be read".
TEST_F(CommandFiles, NoLockSupportIsNamed) {
    // (A build with the address checker wants its library first: told not to mind.)
    const Outcome o = Tarvek(dir.path(), {"drivers"},
                             {std::string("LD_PRELOAD=") + TVK_NO_LOCKS_SHIM,
                              "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"});
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("keeps no record locks"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("No locks available"), std::string::npos) << o.err;
}

// Every command that reads the archive refuses a file longer than an
// archive can be, however large, without reading it into memory.
TEST_F(CommandFiles, AFileLongerThanAnArchiveIsRefused) {
    ASSERT_EQ(::truncate((dir / "ALTOP").c_str(), off_t(8) << 30), 0);  // 8 GB, sparse
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"drivers"}, {"show", "1"}, {"export"}, {"closed", "1", "--pmax", "100", "--flm", "30", "--vb", "20"}}) {
        SCOPED_TRACE(args[0]);
        const Outcome o = Tarvek(dir.path(), args);
        EXPECT_EQ(o.status, 1);
        EXPECT_NE(o.err.find("more than the 999 records"), std::string::npos) << o.err;
    }
}

// An archive held past the lock's deadline: the message tells the time
// really waited, not the deadline.
TEST_F(CommandFiles, ALockWaitTellsTheTimeWaited) {
    FileDescriptor holder = FileDescriptor::Open((dir / "ALTOP").c_str(), O_RDWR);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(holder.get(), F_OFD_SETLK, &fl), 0);
    const auto started = std::chrono::steady_clock::now();
    const Outcome o = Tarvek(dir.path(), {"drivers"}, {"TARVEK_LOCK_TIMEOUT=0.3"});
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    EXPECT_EQ(o.status, 1);
    const std::string said = "stayed locked for ";
    const size_t at = o.err.find(said);
    ASSERT_NE(at, std::string::npos) << o.err;
    const long waited = std::stol(o.err.substr(at + said.size()));
    EXPECT_GE(waited, 300) << o.err;
    EXPECT_LE(waited, took.count()) << o.err;
}

// What a writer killed with SIGKILL left goes at the command's next write
// into the same folder.
TEST_F(CommandFiles, AKilledWritersTemporaryIsSweptAtTheNextWrite) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ReplacementFile file(dir / "drivers.csv", 0644);
        if (file.Create() || file.Write("half", 4)) ::_exit(1);
        ::raise(SIGKILL);
    }
    ::waitpid(pid, nullptr, 0);
    ASSERT_EQ(dir.Names().size(), 2u);  // the archive and the temporary
    const Outcome o = Tarvek(dir.path(), {"export", "--output", "drivers.csv"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ((dir.Names()), (std::vector<std::string>{"ALTOP", "drivers.csv"}));
}

// A stop signal in the middle of a write ends the process by that signal,
// with the temporaries it was writing removed.
TEST(StopSignal, RemovesTheTemporariesBeingWritten) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig);
        TempFolder dir;
        const pid_t pid = ::fork();
        if (pid == 0) {
            RemoveTemporariesOnStopSignals();
            ReplacementFile a(dir / "a.json", 0644), b(dir / "b.pdf", 0644);
            if (a.Create() || b.Create() || a.Write("x", 1)) ::_exit(1);
            ::raise(sig);
            ::_exit(2);  // never reached
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
        EXPECT_EQ(dir.Names(), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace tvk::testing
