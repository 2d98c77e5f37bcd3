#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/devices/device_factory.h"
#include "tests/archive/os_fixtures.h"

namespace tvk {
namespace {

using testing::TempDir;
using Record = std::array<uint8_t, kRecordSize>;

Record Filled(uint8_t b) {
    Record r;
    r.fill(b);
    return r;
}

std::string Bytes(const Record& r) { return std::string(r.begin(), r.end()); }

struct FileRecordFileTest : ::testing::Test {
    TempDir dir;
    std::string path = dir / "ALTOP";
    std::unique_ptr<RecordFile> file = MakeFileRecordFile();

    Record ReadRecord(long n, bool& past_end) {
        Record r = Filled(0xEE);
        EXPECT_EQ(file->Read(n, r.data(), past_end), 0);
        return r;
    }
};

TEST_F(FileRecordFileTest, CreatesReadsWritesAndExtends) {
    ASSERT_EQ(file->Open(path), 0);
    EXPECT_TRUE(file->IsOpen());
    EXPECT_EQ(std::filesystem::file_size(path), 0u);

    bool past_end = false;
    EXPECT_EQ(ReadRecord(1, past_end), Filled(0));
    EXPECT_TRUE(past_end);

    ASSERT_EQ(file->Write(3, Filled(0x33).data()), 0);
    EXPECT_EQ(std::filesystem::file_size(path), 3u * kRecordSize);
    EXPECT_EQ(ReadRecord(3, past_end), Filled(0x33));
    EXPECT_FALSE(past_end);
    EXPECT_EQ(ReadRecord(2, past_end), Filled(0));  // the gap reads as empty records
    EXPECT_FALSE(past_end);
    EXPECT_EQ(ReadRecord(4, past_end), Filled(0));
    EXPECT_TRUE(past_end);

    ASSERT_EQ(file->Write(1, Filled(0x11).data()), 0);
    EXPECT_EQ(file->Close(), 0);
    EXPECT_FALSE(file->IsOpen());
    EXPECT_EQ(testing::ReadFile(path), Bytes(Filled(0x11)) + Bytes(Filled(0)) + Bytes(Filled(0x33)));
}

// Opening never truncates, and a trailing piece shorter than a record reads
// as beyond the end and stays as it is.
TEST_F(FileRecordFileTest, PartialLastRecordReadsPastTheEndAndIsKept) {
    const std::string content = Bytes(Filled(0x01)) + Bytes(Filled(0x02)) + std::string(40, 'x');
    testing::WriteFile(path, content);
    ASSERT_EQ(file->Open(path), 0);
    bool past_end = true;
    EXPECT_EQ(ReadRecord(2, past_end), Filled(0x02));
    EXPECT_FALSE(past_end);
    EXPECT_EQ(ReadRecord(3, past_end), Filled(0));
    EXPECT_TRUE(past_end);
    ASSERT_EQ(file->Close(), 0);
    EXPECT_EQ(testing::ReadFile(path), content);
}

// Writing beyond a torn last record turns it into an empty record, so the
// records in between read as empty.
TEST_F(FileRecordFileTest, WritingBeyondATornRecordEmptiesIt) {
    testing::WriteFile(path, Bytes(Filled(0x01)) + std::string(40, 'x'));
    ASSERT_EQ(file->Open(path), 0);
    ASSERT_EQ(file->Write(4, Filled(0x04).data()), 0);
    EXPECT_EQ(testing::ReadFile(path), Bytes(Filled(0x01)) + Bytes(Filled(0)) + Bytes(Filled(0)) + Bytes(Filled(0x04)));

    // Writing the torn record itself simply completes it.
    testing::WriteFile(path, Bytes(Filled(0x01)) + std::string(40, 'x'));
    ASSERT_EQ(file->Open(path), 0);
    ASSERT_EQ(file->Write(2, Filled(0x02).data()), 0);
    EXPECT_EQ(testing::ReadFile(path), Bytes(Filled(0x01)) + Bytes(Filled(0x02)));
}

TEST_F(FileRecordFileTest, BadRecordNumbersAndClosedFile) {
    Record r{};
    bool past_end;
    EXPECT_EQ(file->Read(1, r.data(), past_end), 71);
    EXPECT_EQ(file->Write(1, r.data()), 71);
    ASSERT_EQ(file->Open(path), 0);
    for (long n : {0L, -1L}) {
        EXPECT_EQ(file->Read(n, r.data(), past_end), 63);
        EXPECT_EQ(file->Write(n, r.data()), 63);
    }
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

TEST_F(FileRecordFileTest, MissingFolderIsFileNotFound) {
    EXPECT_EQ(file->Open(dir / "no-such-folder/ALTOP"), 53);
    testing::WriteFile(dir / "plain", "");
    EXPECT_EQ(file->Open(dir / "plain/ALTOP"), 53);  // a file where a folder should be
    EXPECT_FALSE(file->IsOpen());
}

TEST_F(FileRecordFileTest, ReadOnlyFileOrFolderIsWriteProtected) {
    testing::WriteFile(path, "");
    ::chmod(path.c_str(), 0444);
    std::filesystem::create_directory(dir / "locked");
    ::chmod((dir / "locked").c_str(), 0555);
    ::chmod(dir.path().c_str(), 0755);
    const std::string locked = dir / "locked/ALTOP";
    const std::vector<int> got = testing::AsUnprivileged([&] {
        auto f = MakeFileRecordFile();
        return std::vector<int>{f->Open(path), f->Open(locked)};
    });
    EXPECT_EQ(got, (std::vector<int>{70, 70}));
}

// Archive paths that can never hold the records: each is refused at the
// open with its failure, and nothing is created or written there.
TEST_F(FileRecordFileTest, PathsThatCannotBeOpened) {
    std::filesystem::create_directory(dir / "folder");
    std::filesystem::create_symlink(dir / "loop-b", dir / "loop-a");
    std::filesystem::create_symlink(dir / "loop-a", dir / "loop-b");
    std::filesystem::create_symlink("/dev/zero", dir / "zero-link");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    struct Case {
        std::string path;
        int number;
    } cases[] = {
        {dir / "folder", 57},
        {dir / "no-such-folder/ALTOP", 53},
        {dir / std::string(300, 'n'), 57},  // a name longer than a name may be
        {dir / "loop-a", 57},
        {"/dev/null", 57},
        {"/dev/full", 57},
        {dir / "zero-link", 57},
        {dir / "fifo", 57},  // refused at once, never waiting for a writer
    };
    for (const Case& c : cases) {
        for (bool writable : {true, false}) {
            const int got = writable ? file->Open(c.path) : file->OpenForReading(c.path);
            EXPECT_EQ(got, c.number) << c.path << (writable ? " (read and write)" : " (read only)");
            EXPECT_FALSE(file->IsOpen()) << c.path;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "no-such-folder"));
}

// A record that cannot be written whole leaves no piece of itself.
TEST_F(FileRecordFileTest, RecordCutShortByTheFileSizeLimitLeavesNoPiece) {
    ASSERT_EQ(file->Open(path), 0);
    ASSERT_EQ(file->Write(1, Filled(1).data()), 0);
    {
        testing::FileSizeLimit limit(kRecordSize + 10);
        EXPECT_EQ(file->Write(2, Filled(2).data()), 61);
    }
    EXPECT_EQ(testing::ReadFile(path), Bytes(Filled(1)));
    EXPECT_EQ(file->Write(2, Filled(2).data()), 0);
    EXPECT_EQ(testing::ReadFile(path), Bytes(Filled(1)) + Bytes(Filled(2)));
}

// Every write is made durable before it is reported done: the sync comes
// after the record's bytes are in the file, on that file; a sync that fails
// is the write's failure.
TEST_F(FileRecordFileTest, EachWriteIsSyncedToTheDiskAfterItsBytes) {
    std::vector<std::string> synced;  // the file's bytes at each sync
    int sync_result = 0;
    file = MakeFileRecordFile(Settings{}.lock_wait_ms, [&](int fd) {
        std::string bytes(2 * kRecordSize, '\0');
        bytes.resize(size_t(::pread(fd, bytes.data(), bytes.size(), 0)));
        synced.push_back(bytes);
        if (sync_result != 0) errno = sync_result;
        return sync_result == 0 ? 0 : -1;
    });
    ASSERT_EQ(file->Open(path), 0);
    bool past_end;
    (void)ReadRecord(1, past_end);
    EXPECT_TRUE(synced.empty());

    ASSERT_EQ(file->Write(1, Filled(0x11).data()), 0);
    ASSERT_EQ(file->Write(2, Filled(0x22).data()), 0);
    EXPECT_EQ(synced, (std::vector<std::string>{Bytes(Filled(0x11)), Bytes(Filled(0x11)) + Bytes(Filled(0x22))}));

    sync_result = EIO;
    EXPECT_EQ(file->Write(1, Filled(0x33).data()), 57);
}

}  // namespace
}  // namespace tvk
