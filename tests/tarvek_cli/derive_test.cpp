// import --derive stores what typing the same data-sheet values into
// TVKARCH's data-sheet form stores: the same path through the form, the
// same completions, the same record bytes; and it refuses, by the field,
// the rows whose values the form would not go on with.
#include <gtest/gtest.h>

#include "tests/tarvek_cli/cli_fixture.h"
#include "tests/tvkarch/arch_fixture.h"
#include "tests/tvkarch/sheet_cases.h"

namespace tvk::cli::test {
namespace {

namespace sheet = tvk::test::sheet;

// The import of one row of s.csv into an archive of 10 empty records.
struct Imported {
    Outcome outcome;
    std::string archive;  // the archive's bytes afterwards
};
Imported ImportRow(const std::string& header, const std::string& row) {
    testing::TempDir dir;
    testing::WriteFile(dir / "ARCHIVE", EmptyArchiveBytes(10));
    testing::WriteFile(dir / "s.csv", header + "\n" + row + "\n");
    Imported i{Tarvek(dir, {"import", dir / "s.csv", "--derive=form"}), ""};
    i.archive = testing::ReadFile(dir / "ARCHIVE");
    return i;
}

TEST(Derive, StoresWhatTheDataSheetFormStores) {
    for (const sheet::Path& c : sheet::kPaths) {
        SCOPED_TRACE(c.name);
        // TVKARCH, freshly started: insertion by data sheet of driver 7.
        TestPlatform t(sheet::kOpen + c.keys + sheet::kSave);
        tvk::test::EmptyArchive(t.archive, 10);
        tvk::test::RunArch(t);
        const std::vector<uint8_t> typed = tvk::test::RecordBytes(t.archive, 7);
        ASSERT_EQ(typed[0], 7) << "TVKARCH did not save:\n" << t.Screen();

        const Imported i = ImportRow("code,model,DE,FS," + c.columns, "7,SHEET,200,40," + c.values);
        ASSERT_EQ(i.outcome.status, 0) << i.outcome.err;
        EXPECT_TRUE(i.archive.substr(6 * 86, 86) == std::string(typed.begin(), typed.end()));
    }
}

TEST(Derive, ValuesTheFormWouldNotTakeAreRefusedByField) {
    for (const sheet::Held& c : sheet::kHeld) {
        SCOPED_TRACE(c.name);
        const Imported i = ImportRow("code," + c.columns, "7," + c.values);
        EXPECT_EQ(i.outcome.status, 1);
        EXPECT_NE(i.outcome.err.find(c.refusal + "\n"), std::string::npos) << i.outcome.err;
        EXPECT_TRUE(i.archive == EmptyArchiveBytes(10));
    }
}

// The form has no field for an added mass: a row that gives one is not a
// data sheet.
TEST(Derive, AnAddedMassIsRefused) {
    const Imported i = ImportRow("code,DE,FS,RE,MS,QTS,QMS,MA", "7,200,40,6,25,.4,2,10");
    EXPECT_EQ(i.outcome.status, 1);
    EXPECT_NE(i.outcome.err.find("s.csv:2: MA: the data-sheet entry has no added mass"), std::string::npos)
        << i.outcome.err;
    EXPECT_TRUE(i.archive == EmptyArchiveBytes(10));
}

}  // namespace
}  // namespace tvk::cli::test
