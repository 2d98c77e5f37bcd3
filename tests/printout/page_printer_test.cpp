// Printouts laid out as pages: the ESC/P reading, the text and PDF files.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/printing/page_printer.h"
#include "platform/devices/stop_signal.h"
#include "tests/archive/os_fixtures.h"
#include "screens/designer_styles.h"
#include "screens/driver_panel.h"
#include "tests/printout/pdf_readback.h"
#include "tests/support/memory/test_platform.h"
#include "tests/support/reference_drivers.h"
#include "tests/support/temp_folder.h"

namespace tvk {
namespace {

TEST(EscpLayout, StylesControlCodesAndPages) {
    const std::string job = std::string("\x1b@\x1b" "CB\r\n") + "\x1bW1\x1bG" "AB\x1bW0\x1bH" "c\r\n" +
                            "x\x01\x1bZy\x82\r\n\f" + "second\r\n\f";
    auto pages = LayOutPages(job);
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_EQ(pages[0].lines.size(), 3u);
    EXPECT_TRUE(pages[0].lines[0].empty());  // the line end after the page length
    const PrintedLine& l = pages[0].lines[1];
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[0], (PrintedChar{U'A', true, true}));
    EXPECT_EQ(l[2], (PrintedChar{U'B', true, true}));
    EXPECT_EQ(l[4], (PrintedChar{U'c', false, false}));
    EXPECT_EQ(LineText(l), "A B c");
    EXPECT_EQ(LineText(pages[0].lines[2]), "xyé");  // unknown control bytes ignored, code page 437 glyphs
    EXPECT_EQ(LineText(pages[1].lines[0]), "second");
}

TEST(EscpLayout, The66thLineStartsANewPageAndResetRestoresTheLength) {
    std::string job = "\x1b" "C" + std::string(1, char(3));
    for (int i = 0; i < 4; ++i) job += "L" + std::to_string(i) + "\r\n";
    job += "\x1b@";
    for (int i = 0; i < 70; ++i) job += "M\r\n";
    auto pages = LayOutPages(job);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].lines.size(), 3u);
    EXPECT_EQ(LineText(pages[1].lines[0]), "L3");
    EXPECT_EQ(pages[1].lines.size(), 66u);  // L3 and 65 M lines on a page of 66
    EXPECT_EQ(pages[2].lines.size(), 5u);
}

// The archive listing's heading: its leading blanks are printed double
// width, so the page number ends past the 80th column.
const std::string kWideHeading =
    "\x1bW1     LISTA ARCHIVIO ALTOPARLANTI\x1bW0" + std::string(13, ' ') + "pag.   1\r\n" + std::string(79, '=') + "\r\n";

TEST(EscpLayout, ALineWiderThanThePageIsNeverBroken) {
    auto pages = LayOutPages(kWideHeading);
    ASSERT_EQ(pages[0].lines.size(), 2u);
    EXPECT_EQ(pages[0].lines[0].size(), 85u);
    EXPECT_EQ(LineText(pages[0].lines[0]).substr(54), "L A N T I" + std::string(14, ' ') + "pag.   1");
}

// Each page printer shows the wide line whole: the text one as it is, the
// PDF one drawn narrower on the page.
TEST(PagePrinter, ALineWiderThanThePageStaysOneLine) {
    const testing::TempFolder folder("tvk-print");
    const std::string dir = folder.path();
    std::vector<std::string> files = {"/out.txt"};
#ifdef TVK_PDFTOTEXT
    files.push_back("/out.pdf");
#endif
    for (const std::string& file : files) {
        auto printer = MakePagePrinter(dir + file, "a4");
        ASSERT_TRUE(printer) << file;
        ASSERT_EQ(printer->Open(), 0);
        ASSERT_EQ(printer->Write(kWideHeading), 0);
        ASSERT_EQ(printer->Close(), 0);
#ifdef TVK_PDFTOTEXT
        const std::string text = file == "/out.pdf" ? PdfText(dir + file) : Squeezed(ReadFile(dir + file));
#else
        const std::string text = Squeezed(ReadFile(dir + file));
#endif
        std::string heading = text.substr(0, text.find('\n'));
        std::erase(heading, ' ');
        EXPECT_EQ(heading, "LISTAARCHIVIOALTOPARLANTIpag.1") << file << ": " << text;
    }
}

// The bytes of a driver's data block, as the designers print it.
std::string DataBlockJob() {
    TestPlatform t("{Enter}");
    ErrorTrap trap(t.platform, kDesignerTrap);
    PrinterCodes codes;
    codes.Prepare();
    PrintOut out(t.platform, trap);
    DriverRecord d = reference::Woofer200();
    d.code = 12;
    d.model = "WOOFER 200          ";
    StartPrintJob(out, codes);
    PrintDriverBlock(out, codes, d, PrintForm::DataBlock);
    EndPrintJob(out);
    return t.printer.jobs.at(0);
}

TEST(TextPrinter, WritesTheLastJobAsText) {
    const testing::TempFolder folder("tvk-print");
    const std::string dir = folder.path();
    auto printer = MakePagePrinter(dir + "/out.TXT", "a4");
    ASSERT_TRUE(printer);
    for (int job = 0; job < 2; ++job) {
        ASSERT_EQ(printer->Open(), 0);
        ASSERT_EQ(printer->Write(DataBlockJob()), 0);
        ASSERT_EQ(printer->Close(), 0);
    }
    std::string text = ReadFile(dir + "/out.TXT");
    EXPECT_EQ(text.find('\f'), std::string::npos);  // one page: the last job only, not appended
    EXPECT_NE(text.find("          D A T I   A L T O P A R L A N T E\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n CODICE  12"), std::string::npos) << text;
    EXPECT_NE(text.find("DIAMETRO EQUIV.      (mm)  DE =200.00\n"), std::string::npos) << text;
}

TEST(PagePrinter, OnlyPageFilesGetOne) {
    EXPECT_FALSE(MakePagePrinter("/tmp/PRN", "a4"));
    EXPECT_FALSE(MakePagePrinter("|lp -o raw x.pdf", "a4"));
    EXPECT_TRUE(MakePagePrinter("/tmp/a.pdf", "letter"));
}

// TARVEK_PAGE as the programs' PDF printer reads it: any letter case; a
// name it does not know fails the job as a device fault, with no PDF on
// other paper than the one asked for.  A text page file has no paper size.
TEST(PagePrinter, PageSizeNamesOfTheSetting) {
    struct Case {
        const char* setting;
        const char* file;
        int status;          // of Open and Close
        const char* paper;   // the PDF's media box, or "" for none written
    };
    const Case kCases[] = {
        {"a4", "out.pdf", 0, " 0 0 595.276 841.89 "},
        {"A4", "out.pdf", 0, " 0 0 595.276 841.89 "},
        {"Letter", "out.pdf", 0, " 0 0 612 792 "},
        {"Letterr", "out.pdf", kDeviceFault, ""},
        {"usletter", "out.pdf", kDeviceFault, ""},
        {"Letterr", "out.txt", 0, ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.setting) + " " + c.file);
        const testing::TempFolder folder("tvk-print");
        const std::string dir = folder.path();
        const std::string path = dir + "/" + c.file;
        auto printer = MakePagePrinter(path, c.setting);
        ASSERT_TRUE(printer);
        EXPECT_EQ(printer->Open(), c.status);
        (void)printer->Write("PAGE\r\n\f");
        EXPECT_EQ(printer->Close(), c.status);
        const std::string written = ReadFile(path);
        const size_t box = written.find("/MediaBox [");
        EXPECT_EQ(box == std::string::npos ? "" : written.substr(box + 11, written.find(']', box) - box - 11), c.paper);
        EXPECT_EQ(std::filesystem::exists(path), c.status == 0);
    }
    EXPECT_EQ(UnknownPageSize("b5"), "\"b5\" is not a page size (a4 or letter)");
}

// Names in a folder other than the ones given.
std::vector<std::string> OtherNames(const std::string& dir, std::vector<std::string> known) {
    std::vector<std::string> others;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (std::find(known.begin(), known.end(), name) == known.end()) others.push_back(name);
    }
    return others;
}

TEST(PagePrinter, AFailedJobLeavesThePreviousFileWholeAndNoTemporary) {
    const testing::TempFolder folder("tvk-print");
    const std::string dir = folder.path();
    auto printer = MakePagePrinter(dir + "/missing/out.txt", "a4");
    printer->Open();
    printer->Write("abc");
    EXPECT_EQ(printer->Close(), 24);
    for (const char* name : {"out.txt", "out.pdf"}) {
        SCOPED_TRACE(name);
        std::ofstream(dir + "/" + name) << "previous";
        auto good = MakePagePrinter(dir + "/" + name, "a4");
        good->Open();
        good->Write(std::string(100, 'n') + "\r\n");
        {
            // No room for the new job: the disk fills up half-way.
            testing::FileSizeLimit limit(20);
            EXPECT_EQ(good->Close(), 27);
        }
        EXPECT_EQ(ReadFile(dir + "/" + name), "previous");
        EXPECT_EQ(OtherNames(dir, {"out.txt", "out.pdf"}), std::vector<std::string>{});
    }
}

// A symbolic link planted where a temporary file might be made is never
// written through, and a job leaves no temporary file behind.
TEST(PagePrinter, PlantedLinksAreNotFollowed) {
    const testing::TempFolder folder("tvk-print");
    const std::string dir = folder.path();
    std::ofstream(dir + "/victim") << "keep";
    std::vector<std::string> planted;
    for (const char* name : {"out.txt.tmp", "out.pdf.tmp"}) {
        for (const std::string& guess : {std::string(name), std::string(name) + std::to_string(getpid())}) {
            ::symlink((dir + "/victim").c_str(), (dir + "/" + guess).c_str());
            planted.push_back(guess);
        }
    }
    for (const char* name : {"out.txt", "out.pdf"}) {
        auto printer = MakePagePrinter(dir + "/" + name, "a4");
        printer->Open();
        printer->Write("job\r\n\f");
        EXPECT_EQ(printer->Close(), 0);
    }
    EXPECT_EQ(ReadFile(dir + "/victim"), "keep");
    planted.insert(planted.end(), {"victim", "out.txt", "out.pdf"});
    EXPECT_EQ(OtherNames(dir, planted), std::vector<std::string>{});
}

// A stop request while a page file is written leaves the old file as it
// was and no temporary file.
TEST(PagePrinter, StopRequestLeavesNoHalfFile) {
    const testing::TempFolder folder("tvk-print");
    const std::string dir = folder.path();
    for (const char* name : {"out.txt", "out.pdf"}) {
        SCOPED_TRACE(name);
        std::ofstream(dir + "/" + name) << "previous";
        auto printer = MakePagePrinter(dir + "/" + name, "a4");
        printer->Open();
        printer->Write(DataBlockJob());
        g_stop_signal = SIGTERM;
        EXPECT_THROW(printer->Close(), StopRequested);
        g_stop_signal = 0;
        EXPECT_EQ(ReadFile(dir + "/" + name), "previous");
    }
    EXPECT_EQ(OtherNames(dir, {"out.txt", "out.pdf"}), std::vector<std::string>{});
}

TEST(PdfPrinter, TextCanBeReadBackAndPagesCounted) {
    const testing::TempFolder folder("tvk-print");
    const std::string dir = folder.path();
    auto printer = MakePagePrinter(dir + "/out.pdf", "a4");
    printer->Open();
    std::string job = DataBlockJob();
    job.pop_back();  // the form feed: the second copy goes on a page of its own
    printer->Write(job + "\f" + job + "\f");
    ASSERT_EQ(printer->Close(), 0);
    std::string pdf = ReadFile(dir + "/out.pdf");
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    const std::string text = PdfText(dir + "/out.pdf");
    ExpectPrintedLinesIn(LayOutPages(job), text);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 2);  // two pages
}

}  // namespace
}  // namespace tvk
