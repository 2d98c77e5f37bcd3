// A printout sent to the file printer, rendered as text or PDF pages by
// the page printers the suite already has.
#include <gtest/gtest.h>

#include "platform/terminal/escp_pages.h"
#include "platform/terminal/page_printer.h"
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

TEST(Render, AMissingJobFails) {
    testing::TempDir dir;
    const Outcome o = Tarvek(dir, {"render", dir / "PRN", dir / "out.pdf"});
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("PRN: No such file"), std::string::npos) << o.err;
}

}  // namespace
}  // namespace tvk::cli::test
