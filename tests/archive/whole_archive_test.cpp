// The archive read and replaced whole on the real file system: what the
// replacement keeps of the file it replaces, and what it refuses.
#include "archive/whole_archive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <string>

#include "platform/files/file_descriptor.h"
#include "platform/files/live_temporaries.h"
#include "platform/devices/device_factory.h"
#include "tests/archive/os_fixtures.h"

namespace tvk {
namespace {

using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

struct WholeArchiveOnDisk : ::testing::Test {
    TempFolder dir;
    std::string path = dir / "ALTOP";
    WholeArchive archive{MakeFileRecordFile(200)};
};

// The new file takes the old one's owner, group and permissions; the records
// are the new ones.
TEST_F(WholeArchiveOnDisk, AReplacementKeepsOwnerGroupAndMode) {
    WriteFile(path, std::string(3 * kRecordSize, 'A'));
    ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
    // Another user's file, where the test may give it one.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    }
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);

    ASSERT_EQ(archive.Open(path, RecordLock::Exclusive), std::error_code());
    ASSERT_EQ(archive.Replace(std::string(2 * kRecordSize, 'B')), std::error_code());
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0664u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(ReadFile(path), std::string(2 * kRecordSize, 'B'));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"ALTOP"});
}

// A second name would keep the old records while the first got the new
// ones: refused, both names as they were, nothing left beside them.
TEST_F(WholeArchiveOnDisk, AnArchiveWithASecondNameIsRefused) {
    WriteFile(path, std::string(3 * kRecordSize, 'A'));
    std::filesystem::create_hard_link(path, dir / "BACKUP");
    ASSERT_EQ(archive.Open(path, RecordLock::Exclusive), std::error_code());
    EXPECT_EQ(archive.Replace(std::string(kRecordSize, 'B')), ArchiveRefusal::kSeveralNames);
    EXPECT_EQ(ReadFile(path), std::string(3 * kRecordSize, 'A'));
    EXPECT_EQ(ReadFile(dir / "BACKUP"), std::string(3 * kRecordSize, 'A'));
    EXPECT_EQ((dir.Names()), (std::vector<std::string>{"ALTOP", "BACKUP"}));
}

// An archive holds at most 999 records: a longer file is refused before its
// records are read into memory, whatever its size.
TEST_F(WholeArchiveOnDisk, NoMoreRecordsThanCodes) {
    struct Case {
        off_t size;
        bool refused;
    };
    for (const Case& c : {Case{999 * kRecordSize, false}, Case{999 * kRecordSize + 85, false},
                          Case{1000 * kRecordSize, true}, Case{off_t(8) << 30, true}}) {
        SCOPED_TRACE(c.size);
        WriteFile(path, "");
        ASSERT_EQ(::truncate(path.c_str(), c.size), 0);  // sparse: no room taken
        WholeArchive a{MakeFileRecordFile(200)};
        const std::error_code e = a.Open(path, RecordLock::Shared);
        if (c.refused) {
            EXPECT_EQ(e, ArchiveRefusal::kTooLarge);
        } else {
            EXPECT_EQ(e, std::error_code());
            EXPECT_EQ(a.image().Records(), kArchiveRecords);
        }
    }
}

// No archive at the start: the new one is linked in only where nothing is,
// so one created meanwhile by another program is kept.
TEST_F(WholeArchiveOnDisk, AnArchiveCreatedMeanwhileIsKept) {
    ASSERT_EQ(archive.Open(path, RecordLock::Exclusive), std::error_code());
    EXPECT_FALSE(archive.image().exists);
    WriteFile(path, "OTHER");
    EXPECT_EQ(archive.Replace(std::string(kRecordSize, 'B')), ArchiveRefusal::kCreatedMeanwhile);
    EXPECT_EQ(ReadFile(path), "OTHER");
    EXPECT_EQ(CreateArchiveFile(path, "X"), ArchiveRefusal::kCreatedMeanwhile);
    EXPECT_EQ(CreateArchiveFile(dir / "NEW", "X"), std::error_code());
    EXPECT_EQ(ReadFile(dir / "NEW"), "X");
}

// A file system that keeps no locks: the real cause, not a device number.
TEST_F(WholeArchiveOnDisk, NoLockSupportIsToldAsSuch) {
    WriteFile(path, std::string(kRecordSize, 'A'));
    WholeArchive a{MakeFileRecordFile(200, ::fdatasync, [](int, struct flock*) {
        errno = ENOLCK;
        return -1;
    })};
    EXPECT_EQ(a.Open(path, RecordLock::Shared), std::errc::no_lock_available);
}

// Temporaries a killed writer left behind go at the next replacement in the
// folder; one still held by its writer, one written since this process
// started and other files stay.
TEST_F(WholeArchiveOnDisk, StaleTemporariesAreSweptAtTheNextReplacement) {
    WriteFile(path, std::string(kRecordSize, 'A'));
    const std::string stale = dir / ".ALTOP.abcdefGHIJ12.tmp";
    const std::string held = dir / ".ALTOP.heldHELD1234.tmp";
    const std::string recent = dir / ".x.pdf.recentRECENT.tmp";
    const std::string other = dir / ".ALTOP.short.tmp";
    for (const std::string& f : {stale, held, recent, other}) WriteFile(f, "left");
    const utimbuf long_ago{1000000000, 1000000000};
    for (const std::string& f : {stale, held, other}) ::utime(f.c_str(), &long_ago);
    // Written after this process started (the file system's clock is
    // coarser than the process's, so a moment later is set by hand).
    const utimbuf later{::time(nullptr) + 60, ::time(nullptr) + 60};
    ::utime(recent.c_str(), &later);
    FileDescriptor holder = FileDescriptor::Open(held.c_str(), O_RDWR);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(holder.get(), F_OFD_SETLK, &fl), 0);

    ASSERT_EQ(archive.Open(path, RecordLock::Exclusive), std::error_code());
    ASSERT_EQ(archive.Replace(std::string(kRecordSize, 'B')), std::error_code());
    EXPECT_EQ((dir.Names()), (std::vector<std::string>{".ALTOP.heldHELD1234.tmp", ".ALTOP.short.tmp",
                                                       ".x.pdf.recentRECENT.tmp", "ALTOP"}));
}

TEST(TemporaryName, OnlyTheSuitesPattern) {
    EXPECT_TRUE(IsTemporaryName(".ALTOP.abcdefGHIJ12.tmp"));
    EXPECT_TRUE(IsTemporaryName(".big.json.abcdefGHIJ12.tmp"));
    for (const char* name : {"ALTOP.abcdefGHIJ12.tmp", ".ALTOP.abcdefGHIJ1.tmp", ".ALTOP.abcdef-HIJ12.tmp",
                             "..abcdefGHIJ12.tmp", ".ALTOP.abcdefGHIJ12.tmpx", ".ALTOPabcdefGHIJ12.tmp"})
        EXPECT_FALSE(IsTemporaryName(name)) << name;
}

}  // namespace
}  // namespace tvk
