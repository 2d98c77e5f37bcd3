// The command line: exit statuses (0 done, 1 refused or failed, 2 bad
// usage), help and version on standard output, messages on standard error,
// and the hand-over to the suite when no command is given.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "tests/tarvek_cli/cli_fixture.h"

namespace tvk::cli::test {
namespace {

struct Usage {
    std::vector<std::string> args;
    int status;
    std::string out;  // a piece of standard output ("" for none expected)
    std::string err;  // a piece of standard error
};

TEST(CommandLine, StatusesAndMessages) {
    const Usage kUsages[] = {
        {{"--help"}, 0, "drivers", ""},
        {{"import", "--help"}, 0, "--dry-run", ""},
        {{"--version"}, 0, "tarvek (TARVEK) " TVK_SUITE_VERSION, ""},
        {{"frobnicate"}, 2, "", "frobnicate"},
        {{"show"}, 2, "", "CODE is required"},
        {{"show", "0"}, 2, "", "CODE: not a driver code (1 to 999)"},
        {{"show", "12x"}, 2, "", "tarvek: CODE: not a driver code (1 to 999)"},
        {{"closed", "abc", "--pmax", "50", "--flm", "25", "--vb", "20"}, 2, "", "CODE: not a driver code (1 to 999)"},
        {{"reflex", "1.5", "--pmax", "50", "--flm", "25", "--align", "B4"}, 2, "", "CODE: not a driver code"},
        {{"show", "99999999999"}, 2, "", "CODE: not a driver code"},
        {{"show", "1000"}, 2, "", "CODE: not a driver code (1 to 999)"},
        {{"export", "--format", "xml"}, 2, "", "--format"},
        // An option another command takes, named in the order it was given.
        {{"closed", "3", "--pmax", "50", "--flm", "25", "--vb", "20", "--slot", "200x50"}, 2, "",
         "tarvek: --slot 200x50: no option of tarvek closed\nRun tarvek closed --help for its options."},
        {{"frobnicate"}, 2, "", "tarvek: frobnicate: no command or option of tarvek"},
        {{"render", "job", "out.png"}, 2, "", "out.png: the output must end in .pdf or .txt"},
        {{"drivers", "--archive", "/nonexistent/folder/ALTOP"}, 1, "", "/nonexistent/folder/ALTOP: No such file"},
        {{"drivers", "--archive", "MISSING"}, 1, "", "MISSING: no archive there"},
        {{"show", "3"}, 1, "", "no driver with code 3"},
        {{"import", "/nonexistent/d.csv"}, 1, "", "/nonexistent/d.csv: No such file or directory"},
        {{"drivers", "--archive", "A\x1b[2JB"}, 1, "", "A\\x1b[2JB"},  // control characters escaped
    };
    for (const Usage& u : kUsages) {
        SCOPED_TRACE(u.args[0] + (u.args.size() > 1 ? " " + u.args[1] : ""));
        testing::TempDir dir;
        testing::WriteFile(dir / "ARCHIVE", EmptyArchiveBytes(5));
        ::chdir(dir.path().c_str());
        const Outcome o = Tarvek(dir, u.args);
        EXPECT_EQ(o.status, u.status) << o.err;
        if (u.out.empty()) {
            EXPECT_EQ(o.out, "");
        } else {
            EXPECT_NE(o.out.find(u.out), std::string::npos) << o.out;
        }
        EXPECT_NE(o.err.find(u.err), std::string::npos) << o.err;
        EXPECT_EQ(o.err.find('\x1b'), std::string::npos);
        EXPECT_FALSE(o.suite_started);
    }
}

// Every command answers --version alone, whatever else it requires.
TEST(CommandLine, EveryCommandTellsTheVersion) {
    for (const char* command : {"drivers", "show", "export", "import", "render", "closed", "reflex"}) {
        SCOPED_TRACE(command);
        testing::TempDir dir;
        const Outcome o = Tarvek(dir, {command, "--version"});
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.out, std::string(kVersionText) + "\n");
        EXPECT_EQ(o.err, "");
    }
}

// A file the command would write that is the archive or the printout it
// reads, by its name or through a link, is refused and keeps every byte.
TEST(CommandLine, NothingIsWrittenOverWhatTheCommandReads) {
    const struct {
        std::vector<std::string> args;
        const char* kept;  // the file that must keep its bytes
    } cases[] = {
        {{"export", "--output", "ARCHIVE"}, "ARCHIVE"},
        {{"export", "--output", "LINK"}, "ARCHIVE"},
        {{"closed", "1", "--pmax", "50", "--flm", "25", "--vb", "20", "--archive", "A.png", "--plot", "A.png"}, "A.png"},
        {{"render", "JOB.txt", "JOB.txt"}, "JOB.txt"},
        {{"render", "JOB.txt", "A.pdf", "--archive", "A.pdf"}, "A.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[2]);
        testing::TempDir dir;
        ::chdir(dir.path().c_str());
        testing::WriteFile(dir / "ARCHIVE", EmptyArchiveBytes(5));
        std::filesystem::create_symlink(dir / "ARCHIVE", dir / "LINK");
        testing::WriteFile(dir / "A.png", EmptyArchiveBytes(5));
        testing::WriteFile(dir / "A.pdf", EmptyArchiveBytes(5));
        testing::WriteFile(dir / "JOB.txt", "\x1b@PAGE\r\n\f");
        const std::string before = testing::ReadFile(dir / c.kept);
        const Outcome o = Tarvek(dir, c.args);
        EXPECT_EQ(o.status, 1) << o.err;
        EXPECT_NE(o.err.find("nothing written"), std::string::npos) << o.err;
        EXPECT_EQ(testing::ReadFile(dir / c.kept), before);
    }
}

TEST(CommandLine, NoCommandStartsTheSuite) {
    testing::TempDir dir;
    const Outcome o = Tarvek(dir, {});
    EXPECT_TRUE(o.suite_started);
    EXPECT_EQ(o.status, 1);  // the start returned: it failed, and says why
    EXPECT_NE(o.err.find("not started in a test"), std::string::npos);

    // An archive named with no command is the one the suite starts on.
    const Outcome on = Tarvek(dir, {"--archive", "OTHER"});
    EXPECT_TRUE(on.suite_started) << on.err;
    const char* given = std::getenv("TARVEK_ARCHIVE");
    EXPECT_STREQ(given, "OTHER");
    ::unsetenv("TARVEK_ARCHIVE");
}

// The program itself, copied alone into a folder: with no command it looks
// for TARVEK in its own folder, whatever the working folder and PATH hold.
TEST(CommandLine, TheProgramHandsOverToTarvekInItsOwnFolder) {
    testing::TempDir dir;
    std::filesystem::create_directory(dir / "bin");
    std::filesystem::copy_file(std::string(TVK_BIN_DIR) + "/tarvek", dir / "bin/tarvek");
    std::filesystem::permissions(dir / "bin/tarvek", std::filesystem::perms::owner_all);
    const auto run = [&](const std::string& program) {
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(fds[1], 2);
            ::close(fds[0]);
            ::chdir(std::string(TVK_BIN_DIR).c_str());  // a TARVEK here must not be taken
            ::setenv("PATH", TVK_BIN_DIR, 1);
            ::execl(program.c_str(), "tarvek", nullptr);
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string err;
        char buf[512];
        for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) err.append(buf, size_t(n));
        ::close(fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return std::make_pair(WEXITSTATUS(status), err);
    };
    const auto [status, err] = run(dir / "bin/tarvek");
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find("cannot start TARVEK (" + (dir / "bin") + "/TARVEK)"), std::string::npos) << err;
}

}  // namespace
}  // namespace tvk::cli::test
