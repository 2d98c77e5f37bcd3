// The server's private folder: made for this user alone, gone with the
// server; one left by a server that was killed is swept at the next start,
// and nothing else is.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/temp_folder.h"
#include "workbench/serve_folder.h"

namespace tvk::workbench::test {
namespace {

// The id of a process that has ended.
pid_t DeadPid() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// The id of a process that has ended and whose status nobody collected
// yet (a zombie); collected at the end of the test.
pid_t ZombiePid() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    for (siginfo_t info{}; ::waitid(P_PID, id_t(child), &info, WEXITED | WNOWAIT) != 0;) {
    }
    return child;
}

TEST(ServeFolder, IsThisUsersAloneAndSweepsOnlyTheFoldersOfDeadServers) {
    tvk::testing::TempFolder temp;
    const std::string dead = "tarvek-serve-" + std::to_string(DeadPid()) + "-aB3xYz";
    const pid_t zombie_pid = ZombiePid();
    const std::string zombie = "tarvek-serve-" + std::to_string(zombie_pid) + "-zM4bIe";
    std::filesystem::create_directory(temp / zombie);
    const std::string alive = "tarvek-serve-" + std::to_string(::getpid()) + "-Qw9eRt";
    for (const std::string& name : {dead, alive, std::string("tarvek-work-Zx81Lm"), std::string("tarvek-serve-x-abcdef")})
        std::filesystem::create_directory(temp / name);
    std::string made;
    {
        ServeFolder folder;
        std::string error;
        ASSERT_TRUE(folder.Make(temp.path(), error)) << error;
        made = std::filesystem::path(folder.Socket()).parent_path().filename().string();
        struct stat st {};
        ASSERT_EQ(::stat((temp / made).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_EQ(made.rfind("tarvek-serve-" + std::to_string(::getpid()) + "-", 0), 0u) << made;
    }
    EXPECT_EQ(temp.Names(), (std::vector<std::string>{alive, "tarvek-serve-x-abcdef", "tarvek-work-Zx81Lm"}));
    ::waitpid(zombie_pid, nullptr, 0);
}

}  // namespace
}  // namespace tvk::workbench::test
