// A file replaced whole: the target holds its old content or the new one,
// with the permissions asked for, and no temporary file stays behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <system_error>

#include "platform/files/replacement_file.h"
#include "tests/archive/os_fixtures.h"

namespace tvk {
namespace {

// The answer of a step that ends with `err` (0: none): the errno in the
// system category.
std::error_code Errno(int err) { return err ? std::error_code(err, std::system_category()) : std::error_code(); }

TEST(ReplacementFile, PutsTheNewContentInPlaceWithTheModeAsGiven) {
    testing::TempDir dir;
    testing::WriteFile(dir / "t", "old");
    const mode_t old_mask = ::umask(077);
    ReplacementFile file(dir / "t", 0640);
    ASSERT_EQ(file.Create(), Errno(0));
    ::umask(old_mask);
    ASSERT_EQ(file.Write("new", 3), Errno(0));
    ASSERT_EQ(file.Commit(), Errno(0));
    EXPECT_EQ(testing::ReadFile(dir / "t"), "new");
    struct stat st {};
    ASSERT_EQ(::stat((dir / "t").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"t"});
}

// Linked into place only where nothing is: a file another program created
// meanwhile is kept.
TEST(ReplacementFile, CreateOnlyNeverReplaces) {
    testing::TempDir dir;
    for (bool taken : {false, true}) {
        SCOPED_TRACE(taken ? "taken" : "free");
        ReplacementFile file(dir / "t", 0644);
        ASSERT_EQ(file.Create(), Errno(0));
        ASSERT_EQ(file.Write("new", 3), Errno(0));
        if (taken) testing::WriteFile(dir / "t", "other");
        EXPECT_EQ(file.Commit(Placing::CreateOnly), Errno(taken ? EEXIST : 0));
        EXPECT_EQ(testing::ReadFile(dir / "t"), taken ? "other" : "new");
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"t"});
    }
}

// Every way that does not end in the rename leaves the old file as it was
// and removes the temporary.
TEST(ReplacementFile, AFailureLeavesTheOldFileAndNoTemporary) {
    struct Case {
        const char* what;
        const char* target;  // in the folder, which holds "t" and the folder "d"
        int error;           // of the step that fails, 0: the file is dropped unfinished
        std::function<std::error_code(ReplacementFile&)> steps;
    };
    static volatile int stop = 0;
    const Case cases[] = {
        {"a full disk", "t", EFBIG,
         [](ReplacementFile& f) {
             testing::FileSizeLimit limit(10);
             return f.Write(std::string(100, 'n').data(), 100);
         }},
        {"a stop while writing", "t", ECANCELED,
         [](ReplacementFile& f) {
             stop = 1;
             const std::error_code err = f.Write("new", 3);
             stop = 0;
             return err;
         }},
        {"a stop before the rename", "t", ECANCELED,
         [](ReplacementFile& f) {
             f.Write("new", 3);
             stop = 1;
             const std::error_code err = f.Commit();
             stop = 0;
             return err;
         }},
        {"the name taken by a folder", "d", EISDIR,
         [](ReplacementFile& f) {
             f.Write("new", 3);
             return f.Commit();
         }},
        {"never committed", "t", 0, [](ReplacementFile& f) { return f.Write("new", 3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempDir dir;
        testing::WriteFile(dir / "t", "old");
        std::filesystem::create_directory(dir / "d");
        {
            ReplacementFile file(dir / c.target, 0644);
            file.StopOn(&stop);
            ASSERT_EQ(file.Create(), Errno(0));
            EXPECT_EQ(c.steps(file), Errno(c.error));
        }
        EXPECT_EQ(testing::ReadFile(dir / "t"), "old");
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"d", "t"}));
        EXPECT_TRUE(std::filesystem::is_empty(dir / "d"));
    }
}

TEST(ReplacementFile, NoFolderNoFile) {
    testing::TempDir dir;
    ReplacementFile file(dir / "missing/t", 0644);
    EXPECT_EQ(file.Create(), Errno(ENOENT));
    EXPECT_EQ(file.Write("x", 1), Errno(EBADF));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
}  // namespace tvk
