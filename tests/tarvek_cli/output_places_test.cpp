// The files the commands are told to write: never the rated-data side file
// beside the archive (under any name, link or folder path, and also before
// it exists), and never anything but a regular file, refused at once and
// without waiting on a FIFO that nobody reads.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "tests/tarvek_cli/design_fixture.h"

namespace tvk::cli::test {
namespace {

namespace fs = std::filesystem;

const std::string kSide = "{\"3\": {\"model\": \"ESEMPIO WOOFER 21\", \"XLIN\": 6.5}}\n";

// Every option that names a file to write, with OUT where the file goes.
const std::vector<std::vector<std::string>> kWriters = {
    {"export", "--output", "OUT"},
    {"closed", "3", "--pmax", "50", "--flm", "30", "--vb", "20", "--curves", "OUT"},
    {"closed", "3", "--pmax", "50", "--flm", "30", "--vb", "20", "--plot", "OUT"},
    {"reflex", "3", "--pmax", "50", "--flm", "30", "--align", "B4", "--save", "OUT"},
    {"render", "JOB", "OUT"},
    {"plot", "b4.json", "--plot", "OUT"},
};

std::vector<std::string> Writing(std::vector<std::string> args, const std::string& out) {
    for (std::string& a : args)
        if (a == "OUT") a = out;
    return args;
}

// The sample archive with its side file, a print job and a saved design.
void Folder(const testing::TempDir& dir) {
    MemoryRecordFile unused;
    SampleArchive(dir, unused);
    testing::WriteFile(dir / "ARCHIVE.extra.json", kSide);
    testing::WriteFile(dir / "JOB", "\x1b@PAGE\r\n\f");
    fs::create_directory(dir / "sub");
    ::chdir(dir.path().c_str());
    ASSERT_EQ(Tarvek(dir, {"reflex", "3", "--pmax", "50", "--flm", "30", "--align", "B4", "--save", "b4.json"}).status,
              0);
}

TEST(OutputPlaces, NoCommandWritesOverTheSideFile) {
    // Names of the side file, each made in the folder before the run.
    const struct {
        const char* what;
        void (*make)();
        const char* name;
    } names[] = {
        {"its own name", [] {}, "ARCHIVE.extra.json"},
        {"a hard link", [] { fs::create_hard_link("ARCHIVE.extra.json", "hard.csv"); }, "hard.svg"},
        {"a symbolic link", [] { fs::create_symlink("ARCHIVE.extra.json", "soft.json"); }, "soft.json"},
        {"a path through another folder", [] {}, "sub/../ARCHIVE.extra.json"},
    };
    for (const auto& writer : kWriters)
        for (const auto& n : names) {
            SCOPED_TRACE(writer[0] + " " + writer[1] + ", " + n.what);
            testing::TempDir dir;
            Folder(dir);
            n.make();
            // The hard link's name keeps the extension the writer wants.
            std::string name = n.name;
            if (name == "hard.svg") {
                const std::string ext = writer[0] == "render" ? ".txt" : writer[2] == "--save" ? ".json" : ".svg";
                name = "hard" + ext;
                fs::rename("hard.csv", name);
            }
            const Outcome o = Tarvek(dir, Writing(writer, name));
            EXPECT_EQ(o.status, 1) << o.err;
            EXPECT_NE(o.err.find("is the archive's side file of rated data"), std::string::npos) << o.err;
            EXPECT_EQ(testing::ReadFile(dir / "ARCHIVE.extra.json"), kSide);
        }
}

// With no side file yet, the place where it would be is refused too, by a
// link that leads there as well.
TEST(OutputPlaces, TheSideFilesPlaceIsRefusedBeforeItExists) {
    for (const char* name : {"ARCHIVE.extra.json", "sub/../ARCHIVE.extra.json", "dangling.json"}) {
        SCOPED_TRACE(name);
        testing::TempDir dir;
        Folder(dir);
        fs::remove("ARCHIVE.extra.json");
        fs::create_symlink("ARCHIVE.extra.json", "dangling.json");
        const Outcome o = Tarvek(dir, {"closed", "3", "--pmax", "50", "--flm", "30", "--vb", "20", "--save", name});
        EXPECT_EQ(o.status, 1) << o.err;
        EXPECT_NE(o.err.find("is the archive's side file of rated data"), std::string::npos) << o.err;
        EXPECT_FALSE(fs::exists(dir / "ARCHIVE.extra.json"));
    }
}

// A run in a child process, so that a command that waits forever fails
// the test in place of hanging it: its status, or -1 when it had to be
// stopped.
int StatusWithin(const testing::TempDir& dir, const std::vector<std::string>& args, unsigned seconds) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(seconds);
        ::_exit(Tarvek(dir, args).status);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(OutputPlaces, OnlyRegularFilesAreWritten) {
    for (const auto& writer : kWriters) {
        SCOPED_TRACE(writer[0] + " " + writer[1]);
        testing::TempDir dir;
        Folder(dir);
        ASSERT_EQ(::mkfifo("fifo.svg", 0600), 0);
        const std::string fifo = writer[0] == "render" ? "fifo.txt" : writer[2] == "--save" ? "fifo.json" : "fifo.svg";
        if (fifo != "fifo.svg") fs::rename("fifo.svg", fifo);
        // Nobody reads the FIFO: refused at once, never waited on.
        EXPECT_EQ(StatusWithin(dir, Writing(writer, fifo), 20), 1);
        EXPECT_TRUE(fs::is_fifo(fifo));
        // A reader there does not make it a file.
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        const Outcome piped = Tarvek(dir, Writing(writer, fifo));
        EXPECT_EQ(piped.status, 1);
        EXPECT_NE(piped.err.find(fifo + ": is a FIFO (named pipe), not a regular file; nothing written"),
                  std::string::npos)
            << piped.err;
        char byte;
        EXPECT_EQ(::read(reader, &byte, 1), 0);  // nothing came through
        ::close(reader);

        const struct {
            const char* path;
            const char* kind;
        } others[] = {{"sub", "a folder"}, {"/dev/null", "a device"}};
        for (const auto& other : others) {
            const Outcome o = Tarvek(dir, Writing(writer, other.path));
            EXPECT_EQ(o.status, 1);
            EXPECT_NE(o.err.find(std::string(other.path) + ": is " + other.kind), std::string::npos) << o.err;
        }
        EXPECT_TRUE(fs::is_directory("sub"));
    }
}

}  // namespace
}  // namespace tvk::cli::test
