#include "archive/archive_file.h"

#include <gtest/gtest.h>

#include <string>

#include "domain/driver.h"
#include "platform/memory/test_platform.h"

namespace tvk {
namespace {

// An archive over the in-memory file, with the designers' trap unless told.
struct ArchiveFixture : ::testing::Test {
    explicit ArchiveFixture(TrapProgram program = TrapProgram::Close) : trap(tp.platform, program) {}

    // A file as the initializer leaves it: n records of 86 NUL bytes.
    void Initialized(int records) { tp.archive.bytes.assign(size_t(records) * kRecordSize, 0); }
    size_t Records() const { return tp.archive.bytes.size() / kRecordSize; }

    void Store(int code, const std::string& model, float fs) {
        current = Driver{};
        current.code = int16_t(code);
        current.model = model;
        current.FS = fs;
        archive.RecordIO(code, kRecordWrite, 1);
    }

    TestPlatform tp;
    ErrorTrap trap;
    Driver current;
    ArchiveFile archive{tp.archive, trap, current};
};

TEST_F(ArchiveFixture, OpenUsesTheArchivePath) {
    tp.platform.settings.archive_path = "/data/ALTOP";
    archive.Open(tp.platform.settings, 1);
    EXPECT_TRUE(archive.IsOpen());
    EXPECT_EQ(tp.archive.path, "/data/ALTOP");
}

TEST_F(ArchiveFixture, ReadOfAnEmptyRecordLoadsItAndFlagsNotFound) {
    Initialized(10);
    current.code = 3;
    current.model = "OLD";
    current.FS = 40;
    current.SD = 0.5f;
    EXPECT_EQ(archive.RecordIO(5, kRecordRead, 1), 1);
    EXPECT_FALSE(archive.AtEnd());
    EXPECT_EQ(current.code, 0);
    EXPECT_EQ(current.model, std::string(20, '\0'));
    EXPECT_EQ(current.FS, 0.0f);
    EXPECT_EQ(current.SD, 0.5f) << "derived values are not part of the record";
}

TEST_F(ArchiveFixture, WriteReadAndProbe) {
    Initialized(10);
    Store(7, "ABC", 33.5f);
    EXPECT_EQ(Records(), 10u);

    current = Driver{};
    EXPECT_EQ(archive.RecordIO(7, kRecordRead, 1), 0);
    EXPECT_EQ(current.code, 7);
    EXPECT_EQ(current.model, "ABC" + std::string(17, ' '));
    EXPECT_EQ(current.FS, 33.5f);

    // A probe answers without touching the current driver.
    current.FS = 99;
    EXPECT_EQ(archive.RecordIO(7, kRecordProbe, 1), 0);
    EXPECT_EQ(archive.RecordIO(8, kRecordProbe, 1), 1);
    EXPECT_EQ(current.FS, 99.0f);
    EXPECT_EQ(current.code, 7);
}

TEST_F(ArchiveFixture, ARecordHoldingAnotherCodeIsNotFoundButLoaded) {
    Initialized(10);
    Store(4, "X", 1);
    // Copy record 4 into slot 3.
    std::copy_n(tp.archive.bytes.begin() + 3 * kRecordSize, kRecordSize, tp.archive.bytes.begin() + 2 * kRecordSize);
    EXPECT_EQ(archive.RecordIO(3, kRecordRead, 1), 1);
    EXPECT_EQ(current.code, 4);
}

TEST_F(ArchiveFixture, BeyondTheEndReadsEmptyAndWritingExtends) {
    Initialized(100);
    EXPECT_EQ(archive.RecordIO(500, kRecordRead, 1), 1);
    EXPECT_TRUE(archive.AtEnd());
    EXPECT_EQ(current.code, 0);

    Store(500, "FAR", 1);
    EXPECT_EQ(Records(), 500u);
    for (int n : {101, 250, 499}) {
        EXPECT_EQ(archive.RecordIO(n, kRecordProbe, 1), 1) << n;
        EXPECT_FALSE(archive.AtEnd()) << n;
    }
    EXPECT_EQ(archive.RecordIO(500, kRecordRead, 1), 0);
    EXPECT_EQ(archive.RecordIO(501, kRecordProbe, 1), 1);
    EXPECT_TRUE(archive.AtEnd());
}

TEST_F(ArchiveFixture, DeletedDriverFreesItsCode) {
    Initialized(20);
    Store(12, "GONE", 50);
    static_cast<DriverRecord&>(current) = EmptyDriverRecord();
    archive.RecordIO(12, kRecordWrite, 1);
    EXPECT_EQ(archive.RecordIO(12, kRecordProbe, 1), 1);
    EXPECT_EQ(archive.RecordIO(12, kRecordRead, 1), 1);
    EXPECT_EQ(current.model, std::string(20, ' '));
}

TEST_F(ArchiveFixture, RecordNumberBelowOneIsBadRecordNumber) {
    Initialized(10);
    const auto before = tp.archive.bytes;
    for (long n : {0L, -5L}) {
        for (int mode : {kRecordRead, kRecordWrite, kRecordProbe}) {
            try {
                archive.RecordIO(n, mode, 31);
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
    current = Driver{};
    EXPECT_EQ(archive.RecordIO(2, kRecordRead, 1), 0);
    EXPECT_EQ(current.FS, 25.0f);
    EXPECT_NE(row25.find("controllare dischetto !!"), std::string::npos) << row25;
    EXPECT_EQ(tp.Beeps(), 1);
}

struct ArchManagerArchive : ArchiveFixture {
    ArchManagerArchive() : ArchiveFixture(TrapProgram::Arch) {}
};

// The archive manager's trap goes back to the start of the job; a failed
// write leaves the file as it was.
TEST_F(ArchManagerArchive, FailedWriteRestartsTheJob) {
    Initialized(10);
    const auto before = tp.archive.bytes;
    tp.keyboard.Add("{Enter}");
    tp.archive.FailAfter(0, kDeviceIoError);
    current.code = 3;
    try {
        archive.RecordIO(3, kRecordWrite, 77);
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
        archive.RecordIO(3, kRecordWrite, 12);
        ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.number, kDiskFull);
        EXPECT_EQ(f.place, 12);
    }
}

}  // namespace
}  // namespace tvk
