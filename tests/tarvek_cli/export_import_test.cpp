// Export then import gives back the archive byte for byte: every value's
// shortest text reads back as the same four archive bytes, every model as
// the same 20 characters.
#include <gtest/gtest.h>

#include <random>

#include "tests/tarvek_cli/cli_fixture.h"
#include "archive/samples/sample_drivers.h"

namespace tvk::cli::test {
namespace {

// An archive of 999 records, about half of them used, with models of any
// code-page-437 character but NUL and values of every exponent byte (those
// below the normal singles and the largest ones included).
std::string RandomArchive(unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> byte(0, 255), character(1, 255), used(0, 1), length(0, 20);
    std::string bytes(999 * 86, '\0');
    for (int code = 1; code <= 999; ++code) {
        if (!used(rng)) continue;
        char* rec = bytes.data() + (code - 1) * 86;
        rec[0] = char(code & 0xFF);
        rec[1] = char(code >> 8);
        const int n = length(rng);
        for (int i = 0; i < 20; ++i) rec[2 + i] = i < n ? char(character(rng)) : ' ';
        for (int v = 0; v < 16; ++v) {
            char* m = rec + 22 + v * 4;
            const int exponent = byte(rng) < 40 ? 0 : byte(rng);  // zeros are common in records
            if (exponent == 0) continue;                           // a zero is four zero bytes
            for (int k = 0; k < 3; ++k) m[k] = char(byte(rng));
            m[3] = char(exponent);
        }
    }
    return bytes;
}

struct Case {
    std::string name;
    std::string archive;  // the bytes exported
};

std::vector<Case> Archives() {
    testing::TempDir dir;
    (void)WriteSampleArchive(dir / "SAMPLE", 100);
    return {{"sample archive", testing::ReadFile(dir / "SAMPLE")},
            {"random archive 1", RandomArchive(1)},
            {"random archive 2", RandomArchive(20261223)}};
}

TEST(ExportImport, GivesBackTheArchiveBytes) {
    for (const Case& c : Archives()) {
        for (const std::string format : {"csv", "json"}) {
            SCOPED_TRACE(c.name + " as " + format);
            testing::TempDir dir;
            testing::WriteFile(dir / "FULL", c.archive);
            const std::string table = dir / ("drivers." + format);
            ASSERT_EQ(Tarvek(dir, {"export", "--archive", dir / "FULL", "--format", format, "--output", table}).status, 0);

            // Into an empty archive of the same length, stored as it is: the same file.
            testing::WriteFile(dir / "EMPTY", EmptyArchiveBytes(int(c.archive.size() / 86)));
            const Outcome o = Tarvek(dir, {"import", table, "--as-is", "--archive", dir / "EMPTY"});
            ASSERT_EQ(o.status, 0) << o.err;
            EXPECT_TRUE(testing::ReadFile(dir / "EMPTY") == c.archive);

            // Into no archive at all: one made as long as the highest code needs.
            ASSERT_EQ(Tarvek(dir, {"import", table, "--as-is", "--archive", dir / "NEW"}).status, 0);
            const std::string made = testing::ReadFile(dir / "NEW");
            std::string expected = c.archive;
            while (expected.size() >= 86 && expected.compare(expected.size() - 86, 86, std::string(86, '\0')) == 0)
                expected.resize(expected.size() - 86);
            EXPECT_TRUE(made == expected) << made.size() << " bytes against " << expected.size();
        }
    }
}

TEST(ExportImport, CsvQuotesWhatNeedsQuotingAndModelsAreUtf8) {
    testing::TempDir dir;
    std::string archive(3 * 86, '\0');
    const std::string models[] = {std::string("A, \"B\"") + std::string(14, ' '),
                                  std::string("  LEAD BLANKS") + std::string(7, ' '),
                                  std::string("\x82\x8A\xE6\xFD") + std::string(16, ' ')};  // é è µ ²
    for (int code = 1; code <= 3; ++code) {
        archive[size_t(code - 1) * 86] = char(code);
        archive.replace(size_t(code - 1) * 86 + 2, 20, models[code - 1]);
    }
    testing::WriteFile(dir / "ARCHIVE", archive);
    const Outcome o = Tarvek(dir, {"export"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("\r\n1,\"A, \"\"B\"\"\",0,"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("\r\n2,\"  LEAD BLANKS\",0,"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("\r\n3,éèµ²,0,"), std::string::npos) << o.out;
}

}  // namespace
}  // namespace tvk::cli::test
