// A result that does not reach standard output whole is a failure: the
// command, run as a program with its standard output on a full device or on
// a file under a size limit, says so on standard error and ends with 1.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/tarvek_cli/cli_fixture.h"
#include "archive/samples/sample_drivers.h"

namespace tvk::cli::test {
namespace {

struct ProgramRun {
    int status = -1;
    std::string err;
};

// build/bin/tarvek with `args`, its standard output on `out_path` and, when
// `size_limit` is not 0, no file written past that many bytes (the signal of
// the limit ignored, so that the write fails with EFBIG).
ProgramRun RunProgram(const std::vector<std::string>& args, const std::string& out_path,
               rlim_t size_limit) {
    // Standard error on a pipe, which no size limit applies to.
    int err[2];
    if (::pipe(err) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0) ::_exit(126);
        ::dup2(out, 1);
        ::dup2(err[1], 2);
        ::close(err[0]);
        if (size_limit > 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit l{};
            ::getrlimit(RLIMIT_FSIZE, &l);
            l.rlim_cur = size_limit;
            ::setrlimit(RLIMIT_FSIZE, &l);
        }
        std::vector<char*> argv;
        std::string program = std::string(TVK_BIN_DIR) + "/tarvek";
        argv.push_back(program.data());
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(err[1]);
    ProgramRun r;
    char buf[512];
    for (ssize_t n; (n = ::read(err[0], buf, sizeof buf)) > 0;) r.err.append(buf, size_t(n));
    ::close(err[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

// Every command that writes its result on standard output, each result
// longer than the size limit below.
std::vector<std::vector<std::string>> Commands(const testing::TempDir& dir) {
    const std::string a = dir / "ARCHIVE";
    return {
        {"drivers", "--archive", a},
        {"drivers", "--json", "--archive", a},
        {"show", "3", "--archive", a},
        {"export", "--archive", a},
        {"export", "--format", "json", "--archive", a},
        {"import", dir / "d.csv", "--dry-run", "--archive", a},
        {"closed", "3", "--pmax", "100", "--flm", "30", "--vb", "20:60:5", "--archive", a},
        {"reflex", "3", "--pmax", "100", "--flm", "30", "--align", "B4", "--archive", a},
        {"render", dir / "PRN", dir / "pages.txt", "--archive", a},
        {"--help"},
    };
}

TEST(OutputFailure, IsToldAndEndsWithStatusOne) {
    testing::TempDir dir;
    const Result<void> written = WriteSampleArchive(dir / "ARCHIVE", 20);
    ASSERT_TRUE(written) << written.why().text;
    testing::WriteFile(dir / "d.csv", "code,model,FS\n12,NEW,40\n");
    testing::WriteFile(dir / "PRN", "\x1b@PAGE\r\n\f");

    struct Output {
        const char* name;
        std::string path;
        rlim_t size_limit;
        const char* reason;
    };
    const Output kOutputs[] = {
        {"a full device", "/dev/full", 0, "No space left on device"},
        {"a file under a size limit", dir / "out", 24, "File too large"},
    };
    for (const auto& args : Commands(dir)) {
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        // With room for the result, the command does its work: the failures
        // below are the output's.
        const ProgramRun fine = RunProgram(args, dir / "whole", 0);
        ASSERT_EQ(fine.status, 0) << fine.err;
        ASSERT_GT(testing::ReadFile(dir / "whole").size(), 24u);
        for (const Output& o : kOutputs) {
            SCOPED_TRACE(o.name);
            const ProgramRun r = RunProgram(args, o.path, o.size_limit);
            EXPECT_EQ(r.status, 1) << r.err;
            EXPECT_NE(r.err.find(std::string("tarvek: standard output: ") + o.reason), std::string::npos) << r.err;
        }
    }
}

}  // namespace
}  // namespace tvk::cli::test
