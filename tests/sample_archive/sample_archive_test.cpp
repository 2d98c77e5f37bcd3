// The sample archive of a first run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>

#include "archive/driver_record.h"
#include "platform/devices/device_factory.h"
#include "tests/support/temp_folder.h"
#include "archive/samples/output_places.h"
#include "archive/samples/sample_drivers.h"

namespace tvk {
namespace {

// The line printed before the first screen names the files as the
// programs will use them.
TEST(FirstRun, OutputPlacesFollowTheSettings) {
    struct Case {
        const char* archive;
        const char* printer;
        const char* line;
    };
    // A relative archive or printer name is joined to /w and an absolute one stands as given. The
    // graphs go beside the archive, not into the working folder: sub/A puts them in /w/sub. A
    // leading | makes the rest a command, which gets no folder, and an empty printer gives the
    // short line with PRN.
    const Case cases[] = {
        {"ALTOP", "", "in /w/: archive ALTOP, printouts PRN, graphs TVKCLOSE.PNG and TVKREFLX.PNG"},
        {"ALTOP", "/dev/lp0", "archive /w/ALTOP; printouts to /dev/lp0; graphs to /w/TVKCLOSE.PNG and /w/TVKREFLX.PNG"},
        {"/d/ALTOP", "out.pdf", "archive /d/ALTOP; printouts to /w/out.pdf; graphs to /d/TVKCLOSE.PNG and /d/TVKREFLX.PNG"},
        {"sub/A", "|lp -o raw", "archive /w/sub/A; printouts to the command \"lp -o raw\"; graphs to /w/sub/TVKCLOSE.PNG and "
                                "/w/sub/TVKREFLX.PNG"},
    };
    for (const Case& c : cases) {
        Settings s;
        s.archive_path = c.archive;
        s.printer = c.printer;
        EXPECT_EQ(OutputPlacesLine(s, "/w"), c.line);
    }
}

TEST(SampleArchive, ReadsBackWithEveryRecordPresentAndEveryValueFinite) {
    const testing::TempFolder folder("tvk-sample");
    const std::string path = folder / "ALTOP";
    const Result<void> written = WriteSampleArchive(path, 100);
    ASSERT_TRUE(written) << written.why().text;

    auto file = MakeFileRecordFile();
    ASSERT_EQ(file->Open(path), 0);
    const auto samples = SampleDrivers();
    for (const Driver& s : samples) {
        uint8_t rec[kRecordSize];
        // Starts as true so that the false expected below must come from Read itself.
        bool past_end = true;
        ASSERT_EQ(file->Read(s.code, rec, past_end), 0);
        EXPECT_FALSE(past_end);
        DriverRecord d = DecodeRecord(rec);
        EXPECT_EQ(d.code, s.code);
        EXPECT_EQ(d.model, s.model);
        // An infinite value would pass the equality check that follows, since it equals itself, so
        // finiteness is tested separately.
        for (auto field : kRecordValues) EXPECT_TRUE(std::isfinite(d.*field));
        for (auto field : kRecordValues) EXPECT_EQ(d.*field, s.*field);  // exact in the stored format
        // What the designers need, and plausible for a cone driver.
        EXPECT_GT(d.MS, 0);
        EXPECT_GT(d.CMS, 0);
        EXPECT_GT(d.QES, 0);
        EXPECT_GT(d.QTS, 0.2f);
        EXPECT_LT(d.QTS, 0.6f);
        EXPECT_GT(d.SPL, 80.0f);
        EXPECT_LT(d.SPL, 100.0f);
        EXPECT_GT(d.VAS, 1.0f);
    }
    uint8_t rec[kRecordSize];
    bool past_end = false;
    // Record 100 holds no sample, yet it must be readable: the archive is written out to the size
    // asked for, and a free record is one whose code decodes to 0.
    ASSERT_EQ(file->Read(100, rec, past_end), 0);
    EXPECT_FALSE(past_end);
    EXPECT_EQ(DecodeRecord(rec).code, 0);
    file->Close();

    // An existing archive is never touched.
    std::ofstream(path, std::ios::trunc) << "mine";
    // The temporary stream above is closed at the end of its statement, so the four bytes are on
    // disk before this call. The refusal alone would not show that the file was spared, hence the
    // reading back.
    EXPECT_FALSE(WriteSampleArchive(path, 100));
    std::ifstream in(path);
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "mine");
}

}  // namespace
}  // namespace tvk
