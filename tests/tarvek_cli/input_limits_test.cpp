// Inputs are read within what they can hold: an import file within what
// 999 drivers need, a print job within a bound on bytes, pages and line
// width.  More is refused with a message and nothing written, at once and
// without reading a device or a pipe past the bound.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "tests/tarvek_cli/cli_fixture.h"

namespace tvk::cli::test {
namespace {

constexpr size_t kMiB = size_t(1) << 20;

std::string CsvRows(int rows) {
    std::string csv = "code,model,FS\n";
    for (int i = 1; i <= rows; ++i) csv += std::to_string((i - 1) % 999 + 1) + ",A,40\n";
    return csv;
}

std::string JsonObjects(int objects) {
    std::string json = "[";
    for (int i = 1; i <= objects; ++i) json += std::string(i > 1 ? ",\n" : "") + "{\"code\": " + std::to_string(i) + "}";
    return json + "]";
}

std::string CsvColumns(int columns) {
    std::string header = "code", row = "1";
    for (int i = 1; i < columns; ++i) header += ",x" + std::to_string(i), row += ",";
    return header + "\n" + row + "\n";
}

std::string JsonMembers(int members) {
    std::string json = "[{\"code\": 1";
    for (int i = 1; i < members; ++i) json += ", \"x" + std::to_string(i) + "\": 1";
    return json + "}]";
}

struct Input {
    const char* name;
    const char* command;   // "import", "render" or "plot"
    std::string content;   // the file's bytes
    size_t size = 0;       // when larger than the content: the file is made that long (with zeros)
    const char* path = nullptr;  // a file of the system in place of the one made
    int status;
    std::string message;   // a piece of standard error, or of standard output when the status is 0
};

std::vector<Input> Inputs() {
    const std::string line = std::string("\x1b@") + std::string(320, 'X') + "\r\n";
    return {
        // Import: at most 4 MiB, 999 rows, 64 columns.
        {"import: a file of 4 MiB and a byte", "import", CsvRows(1), 4 * kMiB + 1, nullptr, 1,
         "in: more than 4 MiB, more than an import file of 999 drivers holds; nothing done"},
        {"import: a file of 4 MiB (blank lines after one row)", "import",
         CsvRows(1) + std::string(4 * kMiB - CsvRows(1).size(), '\n'), 0, nullptr, 0, "1 driver imported"},
        {"import: a device that never ends", "import", "", 0, "/dev/zero", 1, "/dev/zero: more than 4 MiB"},
        {"import: 1000 CSV rows", "import", CsvRows(1000), 0, nullptr, 1,
         "in:1001: more than 999 rows, and an archive holds at most 999 drivers"},
        {"import: 999 CSV rows", "import", CsvRows(999), 0, nullptr, 0, "999 drivers imported"},
        {"import: 1000 JSON objects", "import", JsonObjects(1000), 0, nullptr, 1, "in:1000: more than 999 rows"},
        {"import: 65 CSV columns", "import", CsvColumns(65), 0, nullptr, 1, "in:1: more than 64 columns"},
        {"import: 65 JSON members", "import", JsonMembers(65), 0, nullptr, 1, "in:1: more than 64 members"},
        // Render: at most 8 MiB, 1000 pages, lines of 320 columns; something to print.
        {"render: a job of 8 MiB and a byte", "render", "\x1b@", 8 * kMiB + 1, nullptr, 1,
         "in: more than 8 MiB, more than a print job holds; nothing done"},
        {"render: a device that never ends", "render", "", 0, "/dev/zero", 1, "/dev/zero: more than 8 MiB"},
        {"render: 1001 form feeds", "render", std::string(1001, '\f'), 0, nullptr, 1,
         "in: more than 1000 pages, more than a print job holds"},
        {"render: 1000 form feeds", "render", std::string(1000, '\f'), 0, nullptr, 0, "out.pdf: 1000 pages"},
        {"render: a line of 321 columns", "render", line.substr(0, 2) + "Y" + line.substr(2), 0, nullptr, 1,
         "in: a line of 321 columns on page 1, wider than a printout's (320 at most)"},
        {"render: a line of 320 columns", "render", line, 0, nullptr, 0, "out.pdf: 1 page"},
        {"render: an empty job", "render", "", 0, nullptr, 1, "in: is empty; nothing to render"},
        {"render: a job that prints nothing", "render", "\x1b@\x1bW\x01", 0, nullptr, 1,
         "in: prints no page; nothing to render"},
        // A saved design: at most 64 KiB.
        {"plot: a saved design of 64 KiB and a byte", "plot", "{}", (size_t(64) << 10) + 1, nullptr, 1,
         "in: more than 64 KiB, more than a saved design holds; nothing done"},
    };
}

TEST(InputLimits, MoreThanAnInputCanHoldIsRefusedAndNothingIsWritten) {
    for (const Input& c : Inputs()) {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        const std::string archive = EmptyArchiveBytes(3);
        testing::WriteFile(dir / "ARCHIVE", archive);
        testing::WriteFile(dir / "in", c.content);
        if (c.size > c.content.size()) std::filesystem::resize_file(dir / "in", c.size);
        const std::string in = c.path ? c.path : dir / "in";
        const std::string command = c.command;
        const Outcome o = command == "import"   ? Tarvek(dir, {"import", in})
                          : command == "render" ? Tarvek(dir, {"render", in, dir / "out.pdf"})
                                                : Tarvek(dir, {"plot", in, "--plot", dir / "out.pdf"});
        EXPECT_EQ(o.status, c.status) << o.err;
        EXPECT_NE((c.status == 0 ? o.out : o.err).find(c.message), std::string::npos) << o.out << o.err;
        if (c.status != 0) {
            EXPECT_TRUE(testing::ReadFile(dir / "ARCHIVE") == archive);
            EXPECT_FALSE(std::filesystem::exists(dir / "out.pdf"));
        }
    }
}

// The archive is no print job, under whatever name it is given.
TEST(InputLimits, TheArchiveIsNoPrintJob) {
    testing::TempDir dir;
    testing::WriteFile(dir / "ARCHIVE", EmptyArchiveBytes(3));
    std::filesystem::create_symlink(dir / "ARCHIVE", dir / "PRN");
    const Outcome o = Tarvek(dir, {"render", dir / "PRN", dir / "out.txt"});
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("PRN: is the archive"), std::string::npos) << o.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.txt"));
}

}  // namespace
}  // namespace tvk::cli::test
