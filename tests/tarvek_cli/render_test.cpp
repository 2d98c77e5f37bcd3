// A printout sent to the file printer, rendered as text or PDF pages by
// the page printers the suite already has.
#include <gtest/gtest.h>

#include "platform/printing/escp_pages.h"
#include "platform/printing/page_printer.h"
#include "tests/tarvek_cli/cli_fixture.h"

namespace tvk::cli::test {
namespace {

// Reset, page length, a line in double width, a form feed, a second page.
const std::string kJob = std::string("\x1b@\x1b" "C\x42") + "\x1bW\x01TITLE\x1bW" + std::string(1, '\0') +
                         "\r\nline \x82\r\n\x0c" + "second page\r\n\x0c";

TEST(Render, TextAndPdfPagesOfAJob) {
    testing::TempDir dir;
    testing::WriteFile(dir / "PRN", kJob);

    Outcome o = Tarvek(dir, {"render", dir / "PRN", dir / "out.txt"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("2 pages"), std::string::npos) << o.out;
    EXPECT_EQ(testing::ReadFile(dir / "out.txt"), PagesAsText(LayOutPages(kJob)));
    EXPECT_NE(testing::ReadFile(dir / "out.txt").find("T I T L E"), std::string::npos);

    o = Tarvek(dir, {"render", dir / "PRN", dir / "OUT.PDF", "--page", "letter"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(testing::ReadFile(dir / "OUT.PDF").substr(0, 5), "%PDF-");
    // Only the two outputs and the job are left in the folder.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
    EXPECT_EQ(files, 3);
}

// The paper a PDF is drawn on, as its first page gives it.
std::string MediaBox(const std::string& pdf) {
    const size_t at = pdf.find("/MediaBox [");
    return at == std::string::npos ? "" : pdf.substr(at + 11, pdf.find(']', at) - at - 11);
}

// Page names in any letter case, from the option or the setting; an unknown
// one is refused, whichever of the two gives it, with the names known.
TEST(Render, PageNamesFromTheOptionAndTheSetting) {
    const char* kA4 = " 0 0 595.276 841.89 ";
    const char* kLetter = " 0 0 612 792 ";
    struct Case {
        const char* setting;  // TARVEK_PAGE as read
        std::vector<std::string> option;
        int status;
        std::string shown;  // the paper, or a piece of the refusal
    };
    const Case kCases[] = {
        {"a4", {}, 0, kA4},
        {"LETTER", {}, 0, kLetter},
        {"a4", {"--page", "Letter"}, 0, kLetter},
        {"letter", {"--page", "A4"}, 0, kA4},
        {"Letterr", {}, 2, "TARVEK_PAGE: \"Letterr\" is not a page size (a4 or letter)"},
        {"a4", {"--page", "Letterr"}, 2, "--page: \"Letterr\" is not a page size (a4 or letter)"},
        {"a4", {"--page", "a5"}, 2, "(a4 or letter)"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.setting) + (c.option.empty() ? "" : " " + c.option[1]));
        testing::TempDir dir;
        testing::WriteFile(dir / "PRN", kJob);
        std::vector<std::string> args = {"tarvek", "render", dir / "PRN", dir / "out.pdf"};
        args.insert(args.end(), c.option.begin(), c.option.end());
        Settings settings;
        settings.archive_path = dir / "ARCHIVE";
        settings.page_size = c.setting;
        std::ostringstream out, err;
        const int status = RunCommandLine(args, settings, out, err, [] { return std::string(); });
        EXPECT_EQ(status, c.status) << err.str();
        if (c.status == 0) {
            EXPECT_EQ(MediaBox(testing::ReadFile(dir / "out.pdf")), c.shown);
        } else {
            EXPECT_NE(err.str().find(c.shown), std::string::npos) << err.str();
            EXPECT_FALSE(std::filesystem::exists(dir / "out.pdf"));
        }
    }
}

TEST(Render, AMissingJobFails) {
    testing::TempDir dir;
    const Outcome o = Tarvek(dir, {"render", dir / "PRN", dir / "out.pdf"});
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("PRN: No such file"), std::string::npos) << o.err;
}

}  // namespace
}  // namespace tvk::cli::test
