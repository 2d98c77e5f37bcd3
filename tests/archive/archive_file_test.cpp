#include "screens/trapped_archive.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "programs/tvkarch/styles.h"
#include "screens/designer_styles.h"
#include "tests/support/memory/test_platform.h"

namespace tvk {
namespace {

// An archive over the in-memory file, with the designers' trap unless told.
struct ArchiveFixture : ::testing::Test {
    explicit ArchiveFixture(const TrapStyle& style = kDesignerTrap) : trap(tp.platform, style) {}

    // A file as the initializer leaves it: n records of 86 NUL bytes.
    void Initialized(int records) { tp.archive.bytes.assign(size_t(records) * kRecordSize, 0); }
    size_t Records() const { return tp.archive.bytes.size() / kRecordSize; }

    void Store(int code, const std::string& model, float fs) {
        DriverRecord d{};
        d.code = int16_t(code);
        d.model = model;
        d.FS = fs;
        archive.Write(code, d, 1);
    }

    TestPlatform tp;
    ErrorTrap trap;
    TrappedArchive archive{tp.archive, trap};
};

TEST_F(ArchiveFixture, OpenUsesTheArchivePath) {
    tp.platform.settings.archive_path = "/data/ALTOP";
    archive.Open(tp.platform.settings, 1);
    EXPECT_TRUE(archive.IsOpen());
    EXPECT_EQ(tp.archive.path, "/data/ALTOP");
}

TEST_F(ArchiveFixture, ReadOfAnEmptyRecordReturnsItNotFound) {
    Initialized(10);
    const RecordRead got = archive.Read(5, 1);
    EXPECT_FALSE(got.found);
    EXPECT_FALSE(got.at_end);
    EXPECT_EQ(got.record.code, 0);
    EXPECT_EQ(got.record.model, std::string(20, '\0'));
    EXPECT_EQ(got.record.FS, 0.0f);
}

TEST_F(ArchiveFixture, WriteThenRead) {
    Initialized(10);
    Store(7, "ABC", 33.5f);
    EXPECT_EQ(Records(), 10u);

    const RecordRead got = archive.Read(7, 1);
    EXPECT_TRUE(got.found);
    EXPECT_EQ(got.record.code, 7);
    EXPECT_EQ(got.record.model, "ABC" + std::string(17, ' '));
    EXPECT_EQ(got.record.FS, 33.5f);
    EXPECT_FALSE(archive.Read(8, 1).found);
}

TEST_F(ArchiveFixture, ARecordHoldingAnotherCodeIsNotFoundButReturned) {
    Initialized(10);
    Store(4, "X", 1);
    // Copy record 4 into slot 3.
    std::copy_n(tp.archive.bytes.begin() + 3 * kRecordSize, kRecordSize, tp.archive.bytes.begin() + 2 * kRecordSize);
    const RecordRead got = archive.Read(3, 1);
    EXPECT_FALSE(got.found);
    EXPECT_EQ(got.record.code, 4);
}

TEST_F(ArchiveFixture, BeyondTheEndReadsEmptyAndWritingExtends) {
    Initialized(100);
    RecordRead got = archive.Read(500, 1);
    EXPECT_FALSE(got.found);
    EXPECT_TRUE(got.at_end);
    EXPECT_EQ(got.record.code, 0);

    Store(500, "FAR", 1);
    EXPECT_EQ(Records(), 500u);
    for (int n : {101, 250, 499}) {
        got = archive.Read(n, 1);
        EXPECT_FALSE(got.found) << n;
        EXPECT_FALSE(got.at_end) << n;
    }
    EXPECT_TRUE(archive.Read(500, 1).found);
    got = archive.Read(501, 1);
    EXPECT_FALSE(got.found);
    EXPECT_TRUE(got.at_end);
}

TEST_F(ArchiveFixture, DeletedDriverFreesItsCode) {
    Initialized(20);
    Store(12, "GONE", 50);
    DriverRecord freed;
    ClearDriver(freed, kKeepNothing);
    archive.Write(12, freed, 1);
    const RecordRead got = archive.Read(12, 1);
    EXPECT_FALSE(got.found);
    EXPECT_EQ(got.record.model, std::string(20, ' '));
}

TEST_F(ArchiveFixture, RecordNumberBelowOneIsBadRecordNumber) {
    Initialized(10);
    const auto before = tp.archive.bytes;
    const std::function<void(long)> uses[] = {
        [&](long n) { archive.Read(n, 31); },
        [&](long n) { archive.Write(n, DriverRecord{}, 31); },
    };
    for (long n : {0L, -5L}) {
        for (const auto& use : uses) {
            try {
                use(n);
                ADD_FAILURE() << "no failure for " << n;
            } catch (const Failure& f) {
                EXPECT_EQ(f.number, kBadRecordNumber);
                EXPECT_EQ(f.place, 31);
            }
        }
    }
    EXPECT_EQ(tp.archive.bytes, before);
}

// The designers' trap: the diskette message, and Enter repeats the read.
TEST_F(ArchiveFixture, DisketteFailureGoesToTheTrapAndEnterRepeats) {
    Initialized(10);
    Store(2, "B", 25);
    std::string row25;
    tp.keyboard.on_wait = [&](size_t) { row25 = tp.Row(25); };
    tp.keyboard.Add("{Enter}");
    tp.archive.FailAfter(0, kDiskNotReady);
    const RecordRead got = archive.Read(2, 1);
    EXPECT_TRUE(got.found);
    EXPECT_EQ(got.record.FS, 25.0f);
    EXPECT_NE(row25.find("controllare dischetto !!"), std::string::npos) << row25;
    EXPECT_EQ(tp.Beeps(), 1);
}

struct ArchManagerArchive : ArchiveFixture {
    ArchManagerArchive() : ArchiveFixture(kArchTrap) {}
};

// The archive manager's trap goes back to the start of the job; a failed
// write leaves the file as it was.
TEST_F(ArchManagerArchive, FailedWriteRestartsTheJob) {
    Initialized(10);
    const auto before = tp.archive.bytes;
    tp.keyboard.Add("{Enter}");
    tp.archive.FailAfter(0, kDeviceIoError);
    DriverRecord d{};
    d.code = 3;
    try {
        archive.Write(3, d, 77);
        ADD_FAILURE() << "no restart";
    } catch (const Restart& r) {
        EXPECT_EQ(r.target, Restart::JobStart);
        EXPECT_EQ(r.failure.number, kDeviceIoError);
        EXPECT_EQ(r.failure.place, 77);
    }
    EXPECT_EQ(tp.archive.bytes, before);
}

// A full disk is not a diskette failure: it reaches the program as a
// general failure with its place.
TEST_F(ArchiveFixture, FullDiskIsAGeneralFailure) {
    Initialized(10);
    tp.archive.FailAfter(0, kDiskFull);
    try {
        archive.Write(3, DriverRecord{}, 12);
        ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.number, kDiskFull);
        EXPECT_EQ(f.place, 12);
    }
}

}  // namespace
}  // namespace tvk

namespace tvk {
namespace {

// The archive itself holds no trap: each failure comes back as a code of
// the suite's failure numbers, and nothing reaches the file.
TEST(ArchiveStorage, FailuresComeBackAsCodes) {
    MemoryRecordFile file;
    file.bytes.assign(10 * kRecordSize, 0);
    ArchiveFile archive(file);
    ASSERT_EQ(archive.Open("ALTOP"), std::error_code());
    RecordRead got{};
    DriverRecord d{};
    d.code = 3;
    EXPECT_EQ(archive.Read(0, got), FailureCode(kBadRecordNumber));
    EXPECT_EQ(archive.Write(-1, d), FailureCode(kBadRecordNumber));
    file.FailAfter(0, kDiskNotReady);
    EXPECT_EQ(archive.Read(3, got), FailureCode(kDiskNotReady));
    file.FailAfter(0, kDiskFull);
    EXPECT_EQ(archive.Write(3, d), FailureCode(kDiskFull));
    d.FS = 3e38f;  // beyond what an MBF single holds (1.7e38)
    EXPECT_EQ(archive.Write(3, d), FailureCode(kOverflow));
    EXPECT_EQ(file.bytes, std::vector<uint8_t>(10 * kRecordSize, 0));
    EXPECT_EQ(FailureNumberOf(FailureCode(kDiskNotReady)), kDiskNotReady);
    EXPECT_EQ(FailureNumberOf(std::make_error_code(std::errc::no_lock_available)), kDeviceIoError);
}

// A checked save that finds the record changed since it was read writes
// nothing and says so; saved again over what is there now, it goes in.
TEST(ArchiveStorage, ASaveOverAChangedRecordIsRefused) {
    MemoryRecordFile file;
    file.bytes.assign(10 * kRecordSize, 0);
    ArchiveFile archive(file);
    ASSERT_EQ(archive.Open("ALTOP"), std::error_code());
    RecordRead got{};
    ASSERT_EQ(archive.Read(4, got), std::error_code());
    file.bytes[3 * kRecordSize] = 4;  // another program stored code 4 meanwhile
    DriverRecord d{};
    d.code = 4;
    d.model = "MINE";
    EXPECT_EQ(archive.Save(4, d, SaveOver::LoadedRecord), SaveRefusal::kChangedMeanwhile);
    EXPECT_EQ(archive.Save(4, d, SaveOver::FreeCode), SaveRefusal::kChangedMeanwhile);
    EXPECT_EQ(file.writes, 0);
    EXPECT_EQ(file.locked, "");
    ASSERT_EQ(archive.Read(4, got), std::error_code());
    EXPECT_EQ(archive.Save(4, d, SaveOver::LoadedRecord), std::error_code());
    EXPECT_EQ(file.writes, 1);
}

}  // namespace
}  // namespace tvk
