// A driver shown as JSON imports back as the same driver: the record's 86
// bytes and its entry of the side file, whatever the reading derives.
#include <gtest/gtest.h>

#include <fstream>

#include "archive/rated_data.h"
#include "tests/tarvek_cli/cli_fixture.h"

namespace tvk::cli::test {
namespace {

TEST(ShowImport, EverySampleDriverShownImportsBackAsTheSameRecordAndRatedData) {
    testing::TempDir from, to;
    ASSERT_EQ(Tarvek(from, {"samples"}).status, 0);
    const std::string shown_archive = testing::ReadFile(from / "ARCHIVE");
    // Rated data for one driver, none for the others; one driver's entry
    // written for another model, which the reading finds stale.
    const auto model = [&](int code) { return shown_archive.substr(size_t(code - 1) * 86 + 2, 20); };
    RatedData side;
    PutRated(side, 1, model(1), {6.5, 100.0, 1.25});
    PutRated(side, 2, "NOT THE STORED ONE", {3.0, std::nullopt, std::nullopt});
    ASSERT_FALSE(SaveRatedData(RatedDataPath(from / "ARCHIVE"), side));
    testing::WriteFile(to / "ARCHIVE", EmptyArchiveBytes(int(shown_archive.size() / 86)));

    for (int code = 1; code <= 5; ++code) {
        SCOPED_TRACE(code);
        const Outcome shown = Tarvek(from, {"show", std::to_string(code), "--json"});
        ASSERT_EQ(shown.status, 0) << shown.err;
        EXPECT_NE(shown.out.find("\"derived\": {\"SD\": "), std::string::npos) << shown.out;
        testing::WriteFile(to / "driver.json", "[" + shown.out + "]");
        const Outcome imported = Tarvek(to, {"import", to / "driver.json"});
        ASSERT_EQ(imported.status, 0) << imported.err;
        EXPECT_EQ(testing::ReadFile(to / "ARCHIVE").substr(size_t(code - 1) * 86, 86),
                  shown_archive.substr(size_t(code - 1) * 86, 86));
    }
    // The entries that apply come back as they were; the stale one, which
    // the reading does not use, is not the shown driver's.
    const RatedDataLoad back = LoadRatedData(RatedDataPath(to / "ARCHIVE"));
    ASSERT_EQ(back.data.size(), 1u) << testing::ReadFile(RatedDataPath(to / "ARCHIVE"));
    EXPECT_TRUE(SameRatedData(RatedData{{1, side.at(1)}}, back.data));
}

}  // namespace
}  // namespace tvk::cli::test
