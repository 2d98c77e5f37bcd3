// An import replaces the archive file while the programs of the suite keep
// the old one open: their next read is from the new file.
#include <gtest/gtest.h>

#include "screens/trapped_archive.h"
#include "platform/devices/device_factory.h"
#include "screens/designer_styles.h"
#include "tests/tarvek_cli/cli_fixture.h"
#include "tests/support/memory/test_platform.h"

namespace tvk::cli::test {
namespace {

TEST(RunningPrograms, ReadTheDriversAnImportPutInPlace) {
    testing::TempDir dir;
    testing::WriteFile(dir / "ARCHIVE", EmptyArchiveBytes(5));
    TestPlatform t;
    ErrorTrap trap(t.platform, kDesignerTrap);
    auto file = MakeFileRecordFile();
    TrappedArchive archive(*file, trap);
    Settings settings;
    settings.archive_path = dir / "ARCHIVE";
    archive.OpenForReading(settings, 0);
    EXPECT_FALSE(archive.Read(4, 0).found);  // free before the import

    testing::WriteFile(dir / "d.csv", "code,model,FS\n4,IMPORTED,40\n");
    ASSERT_EQ(Tarvek(dir, {"import", dir / "d.csv"}).status, 0);
    const RecordRead got = archive.Read(4, 0);
    EXPECT_TRUE(got.found);
    EXPECT_EQ(got.record.model.substr(0, 8), "IMPORTED");
    EXPECT_EQ(got.record.FS, 40.0f);
}

}  // namespace
}  // namespace tvk::cli::test
