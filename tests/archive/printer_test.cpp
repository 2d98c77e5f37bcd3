#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/devices/device_factory.h"
#include "tests/archive/os_fixtures.h"

namespace tvk {
namespace {

using testing::ReadFile;
using testing::TempDir;

std::unique_ptr<Printer> PrinterFor(const std::string& target) {
    Settings s;
    s.printer = target;
    return MakeSettingsPrinter(s);
}

// Repeats a printer operation the way the error trap does when the user
// goes on; returns how many attempts failed.
int UntilDone(const std::function<int()>& op, int max_attempts = 5) {
    int failures = 0;
    while (op() != 0) {
        if (++failures == max_attempts) break;
    }
    return failures;
}

std::string Job(size_t size) {
    std::string s;
    for (size_t i = 0; s.size() < size; ++i) s += "line " + std::to_string(i) + "\r\n";
    s.resize(size);
    return s;
}

TEST(PathPrinter, JobsAreAppended) {
    TempDir dir;
    const std::string out = dir / "PRN";
    testing::WriteFile(out, "OLD");
    auto printer = PrinterFor(out);
    ASSERT_EQ(printer->Open(), 0);
    ASSERT_EQ(printer->Write("\x1b@AB"), 0);
    ASSERT_EQ(printer->Write("C\f"), 0);
    ASSERT_EQ(printer->Close(), 0);
    ASSERT_EQ(printer->Open(), 0);
    ASSERT_EQ(printer->Write("D"), 0);
    ASSERT_EQ(printer->Close(), 0);
    EXPECT_EQ(ReadFile(out), "OLD\x1b@ABC\fD");
}

TEST(PathPrinter, DefaultIsTheFilePrnBesideTheArchive) {
    TempDir dir;
    Settings s;
    s.archive_path = dir / "ALTOP";
    auto printer = MakeSettingsPrinter(s);
    ASSERT_EQ(printer->Open(), 0);
    ASSERT_EQ(printer->Write("x"), 0);
    ASSERT_EQ(printer->Close(), 0);
    EXPECT_EQ(ReadFile(dir / "PRN"), "x");
}

TEST(PathPrinter, FailuresArePrinterFailures) {
    TempDir dir;
    EXPECT_EQ(PrinterFor(dir / "missing/PRN")->Open(), 24);  // nothing answers there
    EXPECT_EQ(PrinterFor(dir.path().string())->Open(), 25);  // a folder is no printer
    auto full = PrinterFor("/dev/full");
    ASSERT_EQ(full->Open(), 0);
    EXPECT_EQ(full->Write("x"), 27);
}

// A write cut short leaves the file as it was before the job while the
// user is asked what to do; it is repeated by writing the same bytes again:
// the file gets the job again whole, so it holds the job once, with no gap
// and nothing doubled.
TEST(PathPrinter, FailedWriteSendsTheWholeJobAgain) {
    TempDir dir;
    const std::string out = dir / "PRN";
    testing::WriteFile(out, "OLD");
    auto printer = PrinterFor(out);
    const std::string head = "head\r\n", job = Job(300);
    ASSERT_EQ(printer->Open(), 0);
    ASSERT_EQ(printer->Write(head), 0);
    {
        testing::FileSizeLimit limit(100);
        EXPECT_EQ(printer->Write(job), 27);
        EXPECT_EQ(printer->Write(job), 27);  // still no room: nothing more, nothing twice
        EXPECT_EQ(ReadFile(out), "OLD");
    }
    EXPECT_EQ(printer->Write(job), 0);
    EXPECT_EQ(printer->Write("\f"), 0);
    ASSERT_EQ(printer->Close(), 0);
    EXPECT_EQ(ReadFile(out), "OLD" + head + job + "\f");
}

// A job given up half-way (a new one opened, or the program ending) is
// taken back from the file, which keeps only whole jobs.
TEST(PathPrinter, JobGivenUpIsTakenBackFromTheFile) {
    TempDir dir;
    const std::string out = dir / "PRN";
    testing::WriteFile(out, "OLD");
    {
        auto printer = PrinterFor(out);
        ASSERT_EQ(printer->Open(), 0);
        ASSERT_EQ(printer->Write("half a job"), 0);
        ASSERT_EQ(printer->Open(), 0);
        ASSERT_EQ(printer->Write("whole"), 0);
        ASSERT_EQ(printer->Close(), 0);
        ASSERT_EQ(printer->Open(), 0);
        ASSERT_EQ(printer->Write("abandoned at a hand-over"), 0);
        printer->Abandon();
        EXPECT_EQ(ReadFile(out), "OLDwhole");
        ASSERT_EQ(printer->Open(), 0);
        ASSERT_EQ(printer->Write("cut short by the end of the program"), 0);
    }
    EXPECT_EQ(ReadFile(out), "OLDwhole");
}

// A printer file that is the archive (the default PRN of an archive named
// PRN, or a link to it) is refused as a device fault; the archive keeps
// every byte.
TEST(PrinterFileThatIsTheArchive, IsRefusedAndTheArchiveUntouched) {
    struct Case {
        const char* what;
        const char* archive;
        const char* printer;  // "" for the default, else a name in the folder
        const char* link;     // a symbolic link to the archive, made first
    };
    const Case cases[] = {
        {"archive named PRN, default printer", "PRN", "", ""},
        {"printer path a link to the archive", "ALTOP", "LPT1", "LPT1"},
        {"text printer file a link to the archive", "ALTOP", "out.txt", "out.txt"},
        {"PDF printer file is the archive", "job.pdf", "job.pdf", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string archive = dir / c.archive;
        const std::string records(86 * 3, 'R');
        testing::WriteFile(archive, records);
        if (*c.link) ::symlink(archive.c_str(), (dir / c.link).c_str());
        Settings s;
        s.archive_path = archive;
        if (*c.printer) s.printer = dir / c.printer;
        auto printer = MakeSettingsPrinter(s);
        int failure = printer->Open();
        if (failure == 0) failure = printer->Write("\x1b@job\f");
        if (failure == 0) failure = printer->Close();
        EXPECT_EQ(failure, 25);
        EXPECT_EQ(ReadFile(archive), records);
    }
}

TEST(CommandPrinter, JobGoesToTheCommandsInputWithoutAShell) {
    TempDir dir;
    // Blanks separate the arguments; ";" is an ordinary character, so tee
    // writes to a file named "b;touch" as well.
    auto printer = PrinterFor("|tee  -a " + (dir / "a") + " " + (dir / "b;touch") + " " + (dir / "c"));
    for (const char* job : {"first\r\n\f", "second\r\n\f"}) {
        ASSERT_EQ(printer->Open(), 0);
        ASSERT_EQ(printer->Write(job), 0);
        ASSERT_EQ(printer->Close(), 0);
    }
    const std::string both = "first\r\n\fsecond\r\n\f";
    EXPECT_EQ(ReadFile(dir / "a"), both);
    EXPECT_EQ(ReadFile(dir / "b;touch"), both);
    EXPECT_EQ(ReadFile(dir / "c"), both);
}

TEST(CommandPrinter, CommandThatCannotStartOrFails) {
    EXPECT_EQ(PrinterFor("|/nonexistent/spooler -o raw")->Open(), 24);
    EXPECT_EQ(PrinterFor("|")->Open(), 24);
    auto failing = PrinterFor("|false");
    ASSERT_EQ(failing->Open(), 0);
    (void)failing->Write("x");
    EXPECT_EQ(failing->Close(), 25);
}

// A spooler that fails once (without reading its input) and then works:
// going on after each failure gets the whole job to the second run, once.
TEST(CommandPrinter, FailedRunIsRepeatedWithTheWholeJob) {
    for (size_t size : {size_t(50), size_t(300000)}) {  // inside and beyond a pipe's buffer
        SCOPED_TRACE(size);
        TempDir dir;
        const std::string script = dir / "spool";
        testing::WriteFile(script,
                           "#!/bin/sh\n"
                           "if [ ! -e \"$1.ran\" ]; then : > \"$1.ran\"; exit 3; fi\n"
                           "exec cat >> \"$1\"\n");
        ::chmod(script.c_str(), 0755);
        const std::string out = dir / "out";
        auto printer = PrinterFor("|" + script + " " + out);
        const std::string job = Job(size);
        int failures = UntilDone([&] { return printer->Open(); });
        failures += UntilDone([&] { return printer->Write(job.substr(0, 20)); });
        failures += UntilDone([&] { return printer->Write(job.substr(20)); });
        failures += UntilDone([&] { return printer->Close(); });
        EXPECT_GE(failures, 1);
        EXPECT_EQ(ReadFile(out), job);
    }
}

}  // namespace
}  // namespace tvk
