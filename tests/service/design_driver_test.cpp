// The driver a design reads carries what of its side file is not used as
// notices of its own, for each front end to tell in its way.
#include <gtest/gtest.h>

#include "archive/rated_data.h"
#include "service/design_driver.h"
#include "tests/archive/os_fixtures.h"

namespace tvk::service {
namespace {

// An archive of three records, a driver under code 2.
std::string Archive() {
    std::string bytes(3 * 86, '\0');
    bytes[86] = 2;
    bytes.replace(86 + 2, 20, "WOOFER              ");
    return bytes;
}

TEST(DesignDriver, TheSideFilesNoticesComeWithTheDriver) {
    const struct {
        const char* what;
        const char* side_file;  // nullptr for none
        const char* notice;     // a part of the notices, "" for none
        bool rated;             // the driver's XLIN is used
    } kCases[] = {
        {"no side file", nullptr, "", false},
        {"an entry of the driver", R"({"2": {"model": "WOOFER", "XLIN": 6.5}})", "", true},
        {"an entry of another model", R"({"2": {"model": "TWEETER", "XLIN": 6.5}})",
         "were written for TWEETER and are not used\n", false},
        {"no JSON", "not json", "; its rated data are not used\n", false},
    };
    for (const auto& c : kCases) {
        testing::TempDir dir;
        const std::string archive = dir / "ARCHIVE";
        testing::WriteFile(archive, Archive());
        if (c.side_file) testing::WriteFile(RatedDataPath(archive), c.side_file);
        const ServiceResult<DesignDriver> d = ReadDesignDriver(archive, 200, 2);
        ASSERT_TRUE(d) << c.what << ": " << d.why().reason;
        if (*c.notice)
            EXPECT_NE(d->notices.find(c.notice), std::string::npos) << c.what << ": " << d->notices;
        else
            EXPECT_EQ(d->notices, "") << c.what;
        EXPECT_EQ(d->rated.XLIN.has_value(), c.rated) << c.what;
    }
}

TEST(DesignDriver, AFreeCodeIsNoDriver) {
    testing::TempDir dir;
    testing::WriteFile(dir / "ARCHIVE", Archive());
    const ServiceResult<DesignDriver> d = ReadDesignDriver(dir / "ARCHIVE", 200, 1);
    ASSERT_FALSE(d);
    EXPECT_EQ(d.why().kind, ServiceErrorKind::NoDriver);
}

}  // namespace
}  // namespace tvk::service
