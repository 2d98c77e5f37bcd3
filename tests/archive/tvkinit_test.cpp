#include "programs/tvkinit/tvkinit.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/devices/device_factory.h"
#include "tests/archive/os_fixtures.h"
#include "tests/support/memory/test_platform.h"

namespace tvk {
namespace {

std::string Padded(int column, const std::string& text) {
    std::string row(size_t(column - 1), ' ');
    row += text;
    row.resize(80, ' ');
    return row;
}

const std::string kQuestion = "quanti record vuoi allocare ? (max 999) ";

size_t Records(const TestPlatform& tp) { return tp.archive.bytes.size() / kRecordSize; }

bool AllZero(const std::vector<uint8_t>& bytes, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
        if (bytes[i] != 0) return false;
    return true;
}

TEST(Tvkinit, OneRecordScreenAndFile) {
    TestPlatform tp("1{Enter}");
    tp.platform.settings.archive_path = "/media/a/ALTOP";
    EXPECT_EQ(RunUntilStop([&] { return RunTvkinit(tp.platform); }), "end 0");
    EXPECT_EQ(tp.Row(3), Padded(24, "INIZIALIZZAZIONE FILE  ' ALTOP '"));
    EXPECT_EQ(tp.Row(8), Padded(18, kQuestion + "1"));
    EXPECT_EQ(tp.Row(10), Padded(10, "record :  1 "));
    EXPECT_EQ(tp.archive.path, "/media/a/ALTOP");
    EXPECT_EQ(tp.archive.bytes, std::vector<uint8_t>(kRecordSize, 0));
    EXPECT_FALSE(tp.archive.open);
    EXPECT_EQ(tp.Beeps(), 0);
}

// Anything but a number from 1 to 999 beeps and asks again; a count with a
// fraction writes the whole records below it.
TEST(Tvkinit, RefusedAnswersAskAgain) {
    for (const char* refused : {"0", "1000", "-3", "abc", "12abc", "", ".", "1e3", "0.5", "999.5"}) {
        SCOPED_TRACE(refused);
        TestPlatform tp(std::string(refused) + "{Enter}2{Enter}");
        EXPECT_EQ(RunUntilStop([&] { return RunTvkinit(tp.platform); }), "end 0");
        EXPECT_EQ(tp.Beeps(), 1);
        EXPECT_EQ(Records(tp), 2u);
        EXPECT_EQ(tp.Row(8), Padded(18, kQuestion + "2"));
        EXPECT_EQ(tp.Row(10), Padded(10, "record :  2 "));
    }
}

TEST(Tvkinit, AcceptedCounts) {
    struct Case {
        const char* keys;
        size_t records;
    };
    for (const Case& c : {Case{"5.5{Enter}", 5}, Case{" 7 {Enter}", 7}, Case{"999{Enter}", 999},
                          Case{"1e2{Enter}", 100}, Case{"12{Bksp}{Bksp}3{Enter}", 3}, Case{"998.9{Enter}", 998}}) {
        SCOPED_TRACE(c.keys);
        TestPlatform tp(c.keys);
        EXPECT_EQ(RunUntilStop([&] { return RunTvkinit(tp.platform); }), "end 0");
        EXPECT_EQ(Records(tp), c.records);
        EXPECT_TRUE(AllZero(tp.archive.bytes, 0, tp.archive.bytes.size()));
        EXPECT_EQ(tp.Beeps(), 0);
    }
}

// Esc, Ctrl-C and Ctrl-D at the question end the program, typed text or
// not, with the archive neither opened nor written.
TEST(Tvkinit, LeavingAtTheQuestionTouchesNothing) {
    for (const char* keys : {"{Esc}", "{#3}", "{#4}", "12{Esc}", "0{Enter}{#3}"}) {
        SCOPED_TRACE(keys);
        TestPlatform tp(keys);
        tp.archive.bytes.assign(10 * kRecordSize, 0x5A);
        const auto before = tp.archive.bytes;
        EXPECT_EQ(RunUntilStop([&] { return RunTvkinit(tp.platform); }), "end " + std::to_string(kLeft));
        EXPECT_EQ(tp.archive.opens, 0);
        EXPECT_EQ(tp.archive.bytes, before);
    }
}

// The count is read with a point for the decimals under any locale.
TEST(Tvkinit, CountIsReadTheSameUnderAnItalianLocale) {
    const testing::TempFolder locales("tvk-locale");
    const std::string folder = locales.path();
    const std::string made = "localedef -i it_IT -f UTF-8 " + folder + "/it_IT.UTF-8 >/dev/null 2>&1";
    const bool have = std::system(made.c_str()) == 0;
    const char* old_path = std::getenv("LOCPATH");
    const std::string saved_path = old_path ? old_path : "";
    setenv("LOCPATH", folder.c_str(), 1);
    const std::string saved_numeric = std::setlocale(LC_NUMERIC, nullptr);
    const bool italian = have && std::setlocale(LC_NUMERIC, "it_IT.UTF-8") != nullptr;
    std::optional<float> count, fraction;
    if (italian) {
        count = ParseRecordCount("1.5e2");
        fraction = ParseRecordCount("5.5");
    }
    std::setlocale(LC_NUMERIC, saved_numeric.c_str());
    if (old_path) setenv("LOCPATH", saved_path.c_str(), 1);
    else unsetenv("LOCPATH");
    if (!italian) GTEST_SKIP() << "no Italian locale can be made here (localedef)";
    EXPECT_EQ(count, 150.0f);
    EXPECT_EQ(fraction, 5.5f);
}

TEST(Tvkinit, LaterRecordsAreUntouched) {
    TestPlatform tp("50{Enter}");
    tp.archive.bytes.assign(200 * kRecordSize, 0x5A);
    EXPECT_EQ(RunUntilStop([&] { return RunTvkinit(tp.platform); }), "end 0");
    EXPECT_EQ(Records(tp), 200u);
    EXPECT_TRUE(AllZero(tp.archive.bytes, 0, 50 * kRecordSize));
    for (size_t i = 50 * kRecordSize; i < tp.archive.bytes.size(); ++i) ASSERT_EQ(tp.archive.bytes[i], 0x5A) << i;
}

// A file that cannot be opened or written ends the program with a message
// that names the path and the failure.
TEST(Tvkinit, FileFailuresEndWithAMessage) {
    struct Case {
        int after;  // calls that succeed first: the open, then each record
        int number;
        size_t records_written;
    };
    // The open, each of the five records, then the one sync of them all.
    for (const Case& c : {Case{0, 70, 0}, Case{3, 61, 2}, Case{6, 57, 5}}) {
        SCOPED_TRACE(c.number);
        TestPlatform tp("5{Enter}");
        tp.platform.settings.archive_path = "/media/a/ALTOP";
        tp.archive.FailAfter(c.after, c.number);
        try {
            RunTvkinit(tp.platform);
            ADD_FAILURE() << "no failure";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("/media/a/ALTOP"), std::string::npos) << message;
            EXPECT_NE(message.find(std::to_string(c.number)), std::string::npos) << message;
            EXPECT_NE(tp.Row(12).find(message), std::string::npos) << tp.Row(12);
        }
        EXPECT_EQ(tp.archive.writes, int(c.records_written));
        EXPECT_EQ(tp.archive.syncs, 0);
        EXPECT_FALSE(tp.archive.open);
    }
}

// A file put at the archive's path by another hand while the records were
// written: the emptying did not reach the archive, and is not reported done.
TEST(Tvkinit, AnArchiveReplacedMeanwhileFailsAsTheDiskette) {
    TestPlatform tp("3{Enter}");
    tp.archive.replaced = true;
    EXPECT_THROW(RunTvkinit(tp.platform), std::runtime_error);
    EXPECT_NE(tp.Row(12).find("errore 71"), std::string::npos) << tp.Row(12);
    EXPECT_FALSE(tp.archive.open);
}

}  // namespace
}  // namespace tvk

namespace tvk {
namespace {

// TVKINIT on a real archive file beside another program.
struct TvkinitOnDisk : ::testing::Test {
    TvkinitOnDisk() { testing::WriteFile(path, std::string(10 * kRecordSize, 'A')); }
    // Runs TVKINIT answering `count` on `file`.
    std::string Run(RecordFile& file, const std::string& count) {
        TestPlatform tp(count + "{Enter}");
        Platform p{tp.console, tp.keyboard, tp.graphics, tp.printer, file, tp.start, Settings{}};
        p.settings.archive_path = path;
        try {
            return RunUntilStop([&] { return RunTvkinit(p); });
        } catch (const std::runtime_error& e) {
            return e.what();
        }
    }
    testing::TempFolder dir;
    std::string path = dir / "ALTOP";
};

// The records go to the disk together: one sync for the whole run, after
// the last of them is written.
TEST_F(TvkinitOnDisk, SyncsOnceAfterTheLastRecord) {
    int syncs = 0;
    size_t size_at_sync = 0;
    auto file = MakeFileRecordFile(1000, [&](int fd) {
        ++syncs;
        size_at_sync = size_t(::lseek(fd, 0, SEEK_END));
        return ::fdatasync(fd);
    });
    EXPECT_EQ(Run(*file, "20"), "end 0");
    EXPECT_EQ(syncs, 1);
    EXPECT_EQ(size_at_sync, 20u * kRecordSize);
    EXPECT_EQ(testing::ReadFile(path), std::string(20 * kRecordSize, '\0'));
}

// An import holds the whole archive while it puts a new file in place:
// TVKINIT waits for it and empties the new file, never the one renamed over.
TEST_F(TvkinitOnDisk, WaitsForAWholeArchiveImportAndEmptiesItsFile) {
    auto importer = MakeFileRecordFile(1000);
    ASSERT_EQ(importer->Open(path), 0);
    ASSERT_EQ(importer->LockRecords(1, 0, RecordLock::Exclusive), 0);
    std::filesystem::create_hard_link(path, dir / "old");
    std::string outcome;
    auto file = MakeFileRecordFile(5000);
    std::thread init([&] { outcome = Run(*file, "4"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    testing::WriteFile(dir / "new", std::string(6 * kRecordSize, 'B'));
    std::filesystem::rename(dir / "new", path);
    importer.reset();
    init.join();
    EXPECT_EQ(outcome, "end 0");
    EXPECT_EQ(testing::ReadFile(path), std::string(4 * kRecordSize, '\0') + std::string(2 * kRecordSize, 'B'));
    EXPECT_EQ(testing::ReadFile(dir / "old"), std::string(10 * kRecordSize, 'A'));
}

// An archive held by another program past TVKINIT's deadline: the diskette
// failure, nothing written.
TEST_F(TvkinitOnDisk, AnArchiveHeldPastTheDeadlineIsNotTouched) {
    auto holder = MakeFileRecordFile(1000);
    ASSERT_EQ(holder->Open(path), 0);
    ASSERT_EQ(holder->LockRecords(5, 1, RecordLock::Shared), 0);
    auto file = MakeFileRecordFile(50);
    const std::string outcome = Run(*file, "3");
    EXPECT_NE(outcome.find("errore 71"), std::string::npos) << outcome;
    EXPECT_EQ(testing::ReadFile(path), std::string(10 * kRecordSize, 'A'));
}

}  // namespace
}  // namespace tvk
