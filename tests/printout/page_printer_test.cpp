// Printouts laid out as pages: the ESC/P reading, the text and PDF files.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "archive/driver_panel.h"
#include "platform/memory/test_platform.h"
#include "platform/terminal/page_printer.h"
#include "tests/printout/pdf_readback.h"
#include "tests/support/reference_drivers.h"

namespace tvk {
namespace {

std::string TempDir() {
    char tmpl[] = "/tmp/tvk-print-XXXXXX";
    return mkdtemp(tmpl);
}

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

TEST(EscpLayout, LongLinesWrapAt80Columns) {
    auto pages = LayOutPages(std::string(85, 'a') + "\r\n");
    ASSERT_EQ(pages[0].lines.size(), 2u);
    EXPECT_EQ(pages[0].lines[0].size(), 80u);
    EXPECT_EQ(LineText(pages[0].lines[1]), "aaaaa");
}

// The bytes of a driver's data block, as the designers print it.
std::string DataBlockJob() {
    TestPlatform t("{Enter}");
    ErrorTrap trap(t.platform, TrapProgram::Close);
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
    std::string dir = TempDir();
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
    std::system(("rm -rf " + dir).c_str());
}

TEST(PagePrinter, OnlyPageFilesGetOne) {
    EXPECT_FALSE(MakePagePrinter("/tmp/PRN", "a4"));
    EXPECT_FALSE(MakePagePrinter("|lp -o raw x.pdf", "a4"));
    EXPECT_TRUE(MakePagePrinter("/tmp/a.pdf", "letter"));
}

TEST(PagePrinter, AFailedJobLeavesThePreviousFileWhole) {
    std::string dir = TempDir();
    auto printer = MakePagePrinter(dir + "/missing/out.txt", "a4");
    printer->Open();
    printer->Write("abc");
    EXPECT_EQ(printer->Close(), 24);
    std::ofstream(dir + "/out.txt") << "previous";
    // The job's temporary file cannot be made (a folder stands in its way),
    // as when the disk fails half-way.
    std::system(("mkdir " + dir + "/out.txt.tmp" + std::to_string(getpid())).c_str());
    auto good = MakePagePrinter(dir + "/out.txt", "a4");
    good->Open();
    good->Write("new job\r\n");
    EXPECT_NE(good->Close(), 0);
    EXPECT_EQ(ReadFile(dir + "/out.txt"), "previous");
    std::system(("rm -rf " + dir).c_str());
}

#ifdef TVK_PDFTOTEXT
TEST(PdfPrinter, TextCanBeReadBackAndPagesCounted) {
    std::string dir = TempDir();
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
    std::system(("rm -rf " + dir).c_str());
}
#endif

}  // namespace
}  // namespace tvk
