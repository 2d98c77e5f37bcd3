// Two programs on one archive file: record locks, saves that check what is
// stored, and an archive replaced under a running program.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "screens/trapped_archive.h"
#include "domain/driver.h"
#include "tests/support/memory/test_platform.h"
#include "platform/devices/device_factory.h"
#include "programs/tvkarch/styles.h"
#include "tests/archive/os_fixtures.h"

namespace tvk {
namespace {

using testing::TempDir;
constexpr int kShortWaitMs = 60;

// One program's view of the archive: its own open file, trap and driver.
struct Program {
    explicit Program(const std::string& path) : file(MakeFileRecordFile(kShortWaitMs)) {
        settings.archive_path = path;
        archive.Open(settings, 1);
    }
    DriverRecord Load(long n) {
        static_cast<DriverRecord&>(current) = archive.Read(n, 1).record;
        return current;
    }
    bool SaveAs(long n, const std::string& model, SaveOver over) {
        current.code = int16_t(n);
        current.model = model;
        return archive.Save(n, current, over, 1);
    }

    Settings settings;
    TestPlatform tp;
    std::unique_ptr<RecordFile> file;
    ErrorTrap trap{tp.platform, kArchTrap};
    Driver current;
    TrappedArchive archive{*file, trap};
};

struct SharedArchive : ::testing::Test {
    SharedArchive() { testing::WriteFile(path, std::string(20 * kRecordSize, '\0')); }
    // What a third program finds in record n.
    std::string StoredModel(long n) {
        Program reader(path);
        DriverRecord d = reader.Load(n);
        return d.code == n ? d.model.substr(0, d.model.find_last_not_of(' ') + 1) : "";
    }
    TempDir dir;
    std::string path = dir / "ALTOP";
};

// Both see code 7 free; the second insertion finds it taken and writes
// nothing.  Both load driver 12; the second change finds it changed.  A
// driver deleted by one does not come back when the other saves it.
TEST_F(SharedArchive, ASaveNeverOverwritesWhatAnotherProgramStored) {
    Program a(path), b(path);
    EXPECT_FALSE(a.archive.Read(7, 1).found);
    EXPECT_FALSE(b.archive.Read(7, 1).found);
    EXPECT_TRUE(a.SaveAs(7, "FIRST", SaveOver::FreeCode));
    EXPECT_FALSE(b.SaveAs(7, "SECOND", SaveOver::FreeCode));
    EXPECT_EQ(StoredModel(7), "FIRST");

    ASSERT_TRUE(a.SaveAs(12, "ORIGINAL", SaveOver::FreeCode));
    a.Load(12);
    b.Load(12);
    EXPECT_TRUE(a.SaveAs(12, "CHANGED BY A", SaveOver::LoadedRecord));
    EXPECT_FALSE(b.SaveAs(12, "CHANGED BY B", SaveOver::LoadedRecord));
    EXPECT_EQ(StoredModel(12), "CHANGED BY A");
    // After loading again, b's change goes through.
    b.Load(12);
    EXPECT_TRUE(b.SaveAs(12, "CHANGED BY B", SaveOver::LoadedRecord));
    EXPECT_EQ(StoredModel(12), "CHANGED BY B");

    a.Load(12);
    b.Load(12);
    ClearDriver(a.current, kKeepNothing);
    EXPECT_TRUE(a.archive.Save(12, a.current, SaveOver::LoadedRecord, 1));
    EXPECT_FALSE(b.SaveAs(12, "BACK AGAIN", SaveOver::LoadedRecord));
    EXPECT_EQ(StoredModel(12), "");
}

// A record locked by one program: another reads and writes every other
// record, waits for that one only up to its deadline and then reports the
// diskette failure "not ready"; a shared lock lets readers in.
TEST_F(SharedArchive, LockedRecordsHoldOthersOnlyUntilTheDeadline) {
    auto holder = MakeFileRecordFile(kShortWaitMs);
    auto other = MakeFileRecordFile(kShortWaitMs);
    ASSERT_EQ(holder->Open(path), 0);
    ASSERT_EQ(other->OpenForReading(path), 0);
    auto writer = MakeFileRecordFile(kShortWaitMs);
    ASSERT_EQ(writer->Open(path), 0);
    uint8_t r[kRecordSize] = {};
    bool past_end = false;

    ASSERT_EQ(holder->LockRecords(12, 1, RecordLock::Exclusive), 0);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(other->Read(12, r, past_end), 71);
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_GE(waited, std::chrono::milliseconds(kShortWaitMs));
    EXPECT_LT(waited, std::chrono::seconds(2));
    EXPECT_EQ(writer->Write(12, r), 71);
    EXPECT_EQ(other->Read(11, r, past_end), 0);
    EXPECT_EQ(writer->Write(13, r), 0);
    // The holder itself reads and writes inside its range.
    EXPECT_EQ(holder->Read(12, r, past_end), 0);
    EXPECT_EQ(holder->Write(12, r), 0);

    ASSERT_EQ(holder->LockRecords(12, 1, RecordLock::Shared), 0);
    EXPECT_EQ(other->Read(12, r, past_end), 0);
    EXPECT_EQ(writer->Write(12, r), 71);
    EXPECT_EQ(holder->Write(12, r), 57);  // a shared lock does not allow writing

    // The whole range, as a program that rewrites the whole archive takes it.
    ASSERT_EQ(holder->LockRecords(1, 0, RecordLock::Exclusive), 0);
    EXPECT_EQ(other->Read(1, r, past_end), 71);
    EXPECT_EQ(writer->Write(999, r), 71);

    ASSERT_EQ(holder->UnlockRecords(), 0);
    EXPECT_EQ(writer->Write(12, r), 0);
    EXPECT_EQ(other->Read(12, r, past_end), 0);
    ASSERT_EQ(holder->LockRecords(12, 1, RecordLock::Exclusive), 0);
    holder->Close();  // closing lets go of the lock
    EXPECT_EQ(writer->Write(12, r), 0);
}

// The archive renamed away or replaced while a program has it open: the
// save lands in the file the path names now, and the old file keeps what
// it held.
TEST_F(SharedArchive, ASaveLandsInTheFileThePathNamesNow) {
    Program a(path);
    (void)a.archive.Read(5, 1);
    const std::string old_content = testing::ReadFile(path);
    std::filesystem::rename(path, dir / "ALTOP.old");
    testing::WriteFile(dir / "ALTOP.new", std::string(10 * kRecordSize, '\0'));
    std::filesystem::rename(dir / "ALTOP.new", path);

    EXPECT_TRUE(a.SaveAs(5, "AFTER REPLACE", SaveOver::FreeCode));
    EXPECT_EQ(StoredModel(5), "AFTER REPLACE");
    EXPECT_EQ(testing::ReadFile(dir / "ALTOP.old"), old_content);

    // Renamed away with nothing in its place: a new file at the path.
    std::filesystem::rename(path, dir / "ALTOP.gone");
    EXPECT_TRUE(a.SaveAs(6, "NEW FILE", SaveOver::FreeCode));
    EXPECT_EQ(StoredModel(6), "NEW FILE");
    EXPECT_EQ(StoredModel(5), "");
}

// The designers only read: an archive that may not be written opens and
// reads all the same.
TEST_F(SharedArchive, ReadOnlyArchiveOpensForReading) {
    {
        Program a(path);
        ASSERT_TRUE(a.SaveAs(3, "KEPT", SaveOver::FreeCode));
    }
    ::chmod(path.c_str(), 0444);
    ::chmod(dir.path().c_str(), 0555);
    const std::vector<int> got = testing::AsUnprivileged([&] {
        auto f = MakeFileRecordFile(kShortWaitMs);
        uint8_t r[kRecordSize];
        bool past_end = false;
        const int opened = f->OpenForReading(path);
        const int read = opened ? -1 : f->Read(3, r, past_end);
        return std::vector<int>{opened, read, r[0], f->Open(path)};
    });
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(got, (std::vector<int>{0, 0, 3, 70}));
}

}  // namespace
}  // namespace tvk

namespace tvk {
namespace {

// A program that writes the whole archive anew holds the whole range while
// it puts the new file in place; a save that waited for it lands in the new
// file, not in the one renamed over.
TEST_F(SharedArchive, ASaveWaitingForAWholeRewriteLandsInTheNewFile) {
    auto slow = MakeFileRecordFile(5000);
    Settings settings;
    settings.archive_path = path;
    TestPlatform tp;
    ErrorTrap trap{tp.platform, kArchTrap};
    Driver current;
    current.code = 4;
    current.model = "WAITED";
    TrappedArchive waiting{*slow, trap};
    waiting.Open(settings, 1);
    (void)waiting.Read(4, 1);
    auto rewriter = MakeFileRecordFile(kShortWaitMs);
    ASSERT_EQ(rewriter->Open(path), 0);
    ASSERT_EQ(rewriter->LockRecords(1, 0, RecordLock::Exclusive), 0);
    bool saved = false;
    std::thread save([&] { saved = waiting.Save(4, current, SaveOver::FreeCode, 1); });

    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    testing::WriteFile(dir / "ALTOP.new", std::string(8 * kRecordSize, '\0'));
    std::filesystem::rename(dir / "ALTOP.new", path);
    rewriter->UnlockRecords();
    save.join();
    EXPECT_TRUE(saved);
    EXPECT_EQ(StoredModel(4), "WAITED");
}

}  // namespace
}  // namespace tvk

namespace tvk {
namespace {

// Imports one after another, each holding the whole range of the file it
// replaces until the next file is in place and locked: a waiter is sent on
// to a new file every time, and keeps waiting to its own deadline however
// often that happens.
TEST_F(SharedArchive, AWaiterOutlastsAnyNumberOfReplacements) {
    constexpr int kReplacements = 8;
    auto current = MakeFileRecordFile(kShortWaitMs);
    ASSERT_EQ(current->Open(path), 0);
    ASSERT_EQ(current->LockRecords(1, 0, RecordLock::Exclusive), 0);
    auto waiter = MakeFileRecordFile(3000);
    ASSERT_EQ(waiter->Open(path), 0);

    int result = -1;
    std::chrono::steady_clock::duration waited{};
    std::thread wait([&] {
        const auto started = std::chrono::steady_clock::now();
        result = waiter->LockRecords(1, 0, RecordLock::Exclusive);
        waited = std::chrono::steady_clock::now() - started;
    });
    for (int i = 0; i < kReplacements; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        const std::string next = dir / ("ALTOP." + std::to_string(i));
        testing::WriteFile(next, std::string(20 * kRecordSize, char(i + 1)));
        auto replacement = MakeFileRecordFile(kShortWaitMs);
        ASSERT_EQ(replacement->Open(next), 0);
        ASSERT_EQ(replacement->LockRecords(1, 0, RecordLock::Exclusive), 0);
        std::filesystem::rename(next, path);
        current = std::move(replacement);  // the old file's lock goes with it
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    current.reset();
    wait.join();
    EXPECT_EQ(result, 0);
    EXPECT_GE(waited, std::chrono::milliseconds(30 * kReplacements));
    EXPECT_TRUE(waiter->StillNamed());
    uint8_t r[kRecordSize];
    bool past_end = false;
    ASSERT_EQ(waiter->Read(1, r, past_end), 0);
    EXPECT_EQ(r[0], uint8_t(kReplacements));
}

// A file system that keeps no locks: every locked access fails with the
// diskette failure of the device, and the real cause is kept for messages.
TEST_F(SharedArchive, NoLockSupportIsADeviceFailureWithItsCause) {
    auto file = MakeFileRecordFile(kShortWaitMs, ::fdatasync, [](int, struct flock*) {
        errno = ENOLCK;
        return -1;
    });
    ASSERT_EQ(file->Open(path), 0);
    EXPECT_EQ(file->Cause(), std::error_code());
    uint8_t r[kRecordSize] = {};
    bool past_end = false;
    EXPECT_EQ(file->Read(1, r, past_end), 57);
    EXPECT_EQ(file->Cause(), std::error_code(ENOLCK, std::generic_category()));
    EXPECT_EQ(file->LockRecords(1, 0, RecordLock::Shared), 57);
    EXPECT_EQ(file->Write(1, r), 57);
    EXPECT_EQ(file->Cause(), std::error_code(ENOLCK, std::generic_category()));
}

// A wait that runs out has lasted its whole deadline on the monotonic clock,
// never a millisecond less.
TEST_F(SharedArchive, ALockWaitLastsItsWholeDeadline) {
    auto holder = MakeFileRecordFile(kShortWaitMs);
    ASSERT_EQ(holder->Open(path), 0);
    ASSERT_EQ(holder->LockRecords(1, 0, RecordLock::Exclusive), 0);
    for (int i = 0; i < 5; ++i) {
        auto other = MakeFileRecordFile(7);
        ASSERT_EQ(other->Open(path), 0);
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(other->LockRecords(3, 1, RecordLock::Shared), 71);
        EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(7));
        EXPECT_EQ(other->Cause(), std::error_code());
    }
}

}  // namespace
}  // namespace tvk
