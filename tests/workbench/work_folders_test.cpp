// The private folders of the command's files: named after the workbench's
// process, so that those a killed workbench left behind are swept away by
// the next one that starts, and nothing else is.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "tests/workbench/workbench_fixture.h"
#include "workbench/private_folder.h"

namespace tvk::workbench::test {
namespace {

// The temporary folder of the moment, set for as long as the object lives.
class TemporaryFolderSet {
public:
    explicit TemporaryFolderSet(const std::string& path) {
        if (const char* before = std::getenv("TMPDIR")) before_ = before;
        ::setenv("TMPDIR", path.c_str(), 1);
    }
    ~TemporaryFolderSet() {
        if (before_) ::setenv("TMPDIR", before_->c_str(), 1);
        else ::unsetenv("TMPDIR");
    }

private:
    std::optional<std::string> before_;
};

// The id of a process that has ended.
pid_t DeadProcess() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

// The names of the folder's work folders (and of anything named like one);
// the running server's own folder of its socket is not one of them.
std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().filename().string().rfind("tarvek-work-", 0) == 0) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(Workbench, AStartingWorkbenchSweepsTheFoldersOfKilledOnesAlone) {
    const std::string temporary = Folder() + "/tmp";
    std::filesystem::create_directories(temporary);
    TemporaryFolderSet set(temporary);

    // A folder of this process's is named after it.
    {
        PrivateFolder mine;
        ASSERT_TRUE(mine.ok());
        EXPECT_EQ(std::filesystem::path(mine.path()).filename().string().rfind("tarvek-work-" + std::to_string(::getpid()) + "-", 0), 0u)
            << mine.path();
    }
    const std::string dead = std::to_string(DeadProcess());
    const std::string killed = "tarvek-work-" + dead + "-Ab12Cd";
    std::filesystem::create_directories(temporary + "/" + killed + "/plot.svg");  // a file in it, or a folder
    const std::vector<std::string> kept = {
        "tarvek-work-" + std::to_string(::getpid()) + "-Ef34Gh",  // this process's own, in use
        "tarvek-work-1-Ij56Kl",                                   // a running process's
        "tarvek-work-Mn78Op",                                     // no process named
    };
    for (const std::string& name : kept) std::filesystem::create_directories(temporary + "/" + name);
    const std::string not_a_folder = "tarvek-work-" + dead + "-file";
    std::ofstream(temporary + "/" + not_a_folder) << "a file of the user's\n";

    Stop();
    Start();
    std::vector<std::string> expected = kept;
    expected.push_back(not_a_folder);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(NamesIn(temporary), expected);
}

}  // namespace
}  // namespace tvk::workbench::test
