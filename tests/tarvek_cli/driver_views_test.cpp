// drivers and show: the archive's drivers as the suite stores them, and
// the values the designers derive on reading one.
#include <gtest/gtest.h>

#include "programs/tvkreflx/flows.h"
#include "programs/tvkreflx/reflex_design.h"
#include "tests/tarvek_cli/design_fixture.h"

namespace tvk::cli::test {
namespace {

// Runs the drivers and show commands on small archives and compares what they print with fixed
// text, with the stored sample records, and with the reflex designer's own state after it has read
// the same driver. Each test first puts an archive into a fresh temporary directory, then runs
// Tarvek on that directory and looks through the captured output. The last two tests build a
// one-record archive themselves, to reach zero and extreme values.
TEST(DriverViews, ListingOfTheSampleArchive) {
    testing::TempDir dir;
    MemoryRecordFile unused;
    SampleArchive(dir, unused);
    const Outcome text = Tarvek(dir, {"drivers"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out.substr(0, text.out.find('\n')), "code  model                 FS          QTS         VAS         RE          DE");
    // The text cuts each value for reading; the JSON keeps every digit.
    EXPECT_NE(text.out.find("\n   3  ESEMPIO WOOFER 21     32          0.364       51.43       5.8         168\n"),
              std::string::npos)
        << text.out;
    const Outcome json = Tarvek(dir, {"drivers", "--json"});
    EXPECT_EQ(JsonLines(json.out).size(), SampleDrivers().size());
    EXPECT_NE(json.out.find("\"QTS\": 0.36444443, \"VAS\": 51.433025"), std::string::npos) << json.out;
}

// The reflex designer's refresh of driver 3, bit for bit.
TEST(DriverViews, ShowDerivesWhatTheReflexDesignerDerives) {
    testing::TempDir dir;
    TestPlatform t("3{Enter}s{Enter}");
    // One call fills both the directory that show reads and the record file that the designer
    // opens, so both sides start from the same drivers. It has to come before archive.Open and
    // ChooseDriver.
    SampleArchive(dir, t.archive);
    auto w = std::make_unique<ReflexDesign>(t.platform);
    w->pi = ComputePi();
    w->archive.Open(t.platform.settings, 0);
    DrawFirstScreen(*w);
    ASSERT_EQ(ChooseDriver(*w), Flow::ProjectInputs);

    const Outcome o = Tarvek(dir, {"show", "3", "--json"});
    ASSERT_EQ(o.status, 0) << o.err;
    // Comparing bit patterns leaves no tolerance: a derivation that rounds differently in the last
    // bit fails.
    EXPECT_EQ(JsonBits(o.out, "SD"), Bits(w->driver.SD));
    EXPECT_EQ(JsonBits(o.out, "MSKG"), Bits(w->driver.MSKG));
    EXPECT_EQ(JsonBits(o.out, "P283"), Bits(w->driver.P283));
    const DriverRecord stored = SampleDrivers()[2];
    EXPECT_EQ(JsonBits(o.out, "QTS"), Bits(stored.QTS));
    EXPECT_NE(o.out.find("\"model\": \"ESEMPIO WOOFER 21\""), std::string::npos);
}

TEST(DriverViews, ADriverWhoseValuesGiveNoDerivationShowsNone) {
    testing::TempDir dir;
    // One record is 86 bytes: two for the code, low byte first, 20 for the model and sixteen
    // values of four bytes, here all zero.
    std::string archive(86, '\0');
    archive[0] = 1;
    archive.replace(2, 20, "NO MASS             ");
    testing::WriteFile(dir / "ARCHIVE", archive);
    Outcome o = Tarvek(dir, {"show", "1", "--json"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("\"SD\": 0, \"MSKG\": 0, \"P283\": null"), std::string::npos) << o.out;
    o = Tarvek(dir, {"show", "1"});
    EXPECT_NE(o.out.find("P283   -"), std::string::npos) << o.out;
}

// The widest values the archive holds stay apart from the next column.
TEST(DriverViews, TheWidestValuesKeepABlankBeforeTheNextColumn) {
    testing::TempDir dir;
    DriverRecord d;
    ClearDriver(d, kKeepNothing);
    d.code = 1;
    d.model = "WIDE                ";
    // Sign, eight digits and exponent make 14 characters. FS and QTS stand side by side in the
    // listing, so both columns are full at once.
    d.FS = -1.7014117e38f;
    d.QTS = -1.2345678e-38f;
    uint8_t bytes[kRecordSize];
    EncodeRecord(d, bytes, 0);
    testing::WriteFile(dir / "ARCHIVE", std::string(reinterpret_cast<const char*>(bytes), kRecordSize));
    Outcome o = Tarvek(dir, {"show", "1"});
    EXPECT_NE(o.out.find("FS     -1.7014117e+38 Hz"), std::string::npos) << o.out;
    o = Tarvek(dir, {"drivers"});
    EXPECT_NE(o.out.find("-1.7014117e+38 -1.2345678e-38 0"), std::string::npos) << o.out;
}

}  // namespace
}  // namespace tvk::cli::test
