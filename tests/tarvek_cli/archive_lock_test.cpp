// The import replaces the archive only under a lock over every record: a
// record locked by another program (as TVKARCH locks the one it saves)
// makes it wait, and at the deadline give up with the archive untouched.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "service/archive_image.h"

#include "service/driver_import.h"
#include "tests/tarvek_cli/cli_fixture.h"

namespace tvk::cli::test {

using namespace tvk::service;
namespace {

// Another open file description holding a lock on one record's range.
class RecordLock {
public:
    RecordLock(const std::string& path, short type, long record) {
        fd_ = ::open(path.c_str(), O_RDWR);
        struct flock l {};
        l.l_type = type;
        l.l_whence = SEEK_SET;
        l.l_start = (record - 1) * 86;
        l.l_len = 86;
        ok_ = fd_ >= 0 && ::fcntl(fd_, F_OFD_SETLK, &l) == 0;
    }
    ~RecordLock() { ::close(fd_); }
    bool ok() const { return ok_; }

private:
    int fd_ = -1;
    bool ok_ = false;
};

TEST(ArchiveLock, ALockedRecordHoldsTheImportBackAndAReaderDoesNot) {
    for (short type : {F_WRLCK, F_RDLCK}) {
        SCOPED_TRACE(type == F_WRLCK ? "record being saved" : "record being read");
        testing::TempDir dir;
        const std::string before = EmptyArchiveBytes(9);
        testing::WriteFile(dir / "ARCHIVE", before);
        testing::WriteFile(dir / "d.csv", "code,FS\n2,40\n");
        RecordLock lock(dir / "ARCHIVE", type, 7);
        ASSERT_TRUE(lock.ok());

        const ServiceResult<ImportReport> done =
            ImportDrivers({dir / "ARCHIVE", 100}, {testing::ReadFile(dir / "d.csv"), dir / "d.csv"});
        ASSERT_FALSE(done);
        EXPECT_EQ(done.why().kind, ServiceErrorKind::Storage);
        EXPECT_NE(done.why().reason.find("in use by another program"), std::string::npos) << done.why().reason;
        EXPECT_TRUE(testing::ReadFile(dir / "ARCHIVE") == before);

        // Export only reads: a record being read does not hold it back.
        if (type == F_RDLCK) {
            const Outcome x = Tarvek(dir, {"export"});
            EXPECT_EQ(x.status, 0) << x.err;
        }
    }
}

// Two imports at once: the second waits for the first, and then works on
// the archive the first put in place, so that neither import is lost.
TEST(ArchiveLock, AnImportThatWaitedWorksOnTheArchiveTheOtherLeft) {
    testing::TempDir dir;
    testing::WriteFile(dir / "ARCHIVE", EmptyArchiveBytes(3));
    testing::WriteFile(dir / "second.csv", "code,FS\n2,40\n");

    LockedArchive first;
    const Result<void> opened = first.Open(dir / "ARCHIVE", true);
    ASSERT_TRUE(opened) << opened.why().text;
    ArchiveImage image = first.image();
    uint8_t record[86] = {1};  // driver 1, as another import stores it
    image.Put(1, record);

    std::thread finish([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const Result<void> replaced = first.Replace(image.bytes);
        EXPECT_TRUE(replaced) << replaced.why().text;
        first.Release();  // the lock goes only after the rename
    });
    const ServiceResult<ImportReport> done =
        ImportDrivers({dir / "ARCHIVE", 3000}, {testing::ReadFile(dir / "second.csv"), dir / "second.csv"});
    EXPECT_TRUE(done) << done.why().reason;
    finish.join();

    const std::string stored = testing::ReadFile(dir / "ARCHIVE");
    ASSERT_EQ(stored.size(), 3u * 86);
    EXPECT_EQ(stored[0], 1);       // the first import's driver
    EXPECT_EQ(stored[86], 2);      // and the second's
}

}  // namespace
}  // namespace tvk::cli::test
