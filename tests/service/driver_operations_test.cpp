// The driver operations answer each failure with its kind, which the
// front ends turn into their status: the same words wherever it is told.
#include <gtest/gtest.h>

#include "service/driver_operations.h"
#include "service/driver_views.h"
#include "tests/archive/os_fixtures.h"

namespace tvk::service {
namespace {

// An archive of three records, a driver under code 2.
std::string Archive() {
    // Records are 86 bytes and code 1 sits at offset 0, so code n starts at (n - 1) * 86: code 2
    // at 86, code 3 at 172. A record left all zero is a free code. The name takes 20 bytes from
    // offset 2, padded with spaces.
    std::string bytes(3 * 86, '\0');
    bytes[86] = 2;
    bytes.replace(86 + 2, 20, "WOOFER              ");
    return bytes;
}

TEST(DriverOperations, EachRefusalHasItsKind) {
    testing::TempDir dir;
    testing::WriteFile(dir / "ARCHIVE", Archive());
    const ArchivePlace place{dir / "ARCHIVE", 200};
    // This first reading supplies the JSON and the tag from which the cases below are built.
    const ServiceResult<DriverReport> shown = ShowDriver(place, 2);
    ASSERT_TRUE(shown) << shown.why().reason;
    const std::string json = DriverJson(*shown);

    // The operations run while this table is being filled, in the order written and on the same
    // archive, before any check is made. A tag of nullopt asks for an insertion, which conflicts
    // at the used code 2. At the free code 3 the same body fails instead because it still says
    // code 2. Deleting a free code answers NoDriver although a tag was given that matches nothing.
    const struct {
        const char* what;
        ServiceResult<DriverReport> answer;
        ServiceErrorKind kind;
        const char* words;
    } cases[] = {
        {"a free code shown", ShowDriver(place, 3), ServiceErrorKind::NoDriver, "no driver with code 3"},
        {"a free code deleted", DeleteDriver(place, 3, "\"00\""), ServiceErrorKind::NoDriver, "no driver with code 3"},
        {"no archive", ShowDriver({dir / "NONE", 200}, 2), ServiceErrorKind::NoDriver, "no archive there"},
        {"a save over an older tag", SaveDriver(place, {2, json, false, "\"00\""}), ServiceErrorKind::Conflict,
         "record modificato da un altro programma"},
        {"an insertion at a used code", SaveDriver(place, {2, json, false, std::nullopt}), ServiceErrorKind::Conflict,
         "record modificato da un altro programma"},
        {"a body of another code", SaveDriver(place, {3, json, false, std::nullopt}), ServiceErrorKind::Refused,
         "driver:1: code: the code is not the one of the driver's address"},
        {"no driver's JSON", SaveDriver(place, {2, "[1]", false, shown->tag}), ServiceErrorKind::Refused, "driver:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.answer);
        EXPECT_EQ(c.answer.why().kind, c.kind);
        // The words are looked for anywhere in the reason, so a case may give just a part of it,
        // such as \"driver:\".
        EXPECT_NE(c.answer.why().reason.find(c.words), std::string::npos) << c.answer.why().reason;
    }
    // Nothing of the refusals was written.
    EXPECT_EQ(testing::ReadFile(dir / "ARCHIVE"), Archive());
}

TEST(DriverOperations, ASaveAsLoadedStoresTheDriverAndGivesItsNewTag) {
    testing::TempDir dir;
    testing::WriteFile(dir / "ARCHIVE", Archive());
    const ArchivePlace place{dir / "ARCHIVE", 200};
    const ServiceResult<DriverReport> shown = ShowDriver(place, 2);
    ASSERT_TRUE(shown);
    std::string json = DriverJson(*shown);
    // The 7 is the length of \"FS\": 0 with its quotes. If the JSON's spacing changed, find would
    // give npos and replace would throw, so the test could not go on with an unedited body.
    json.replace(json.find("\"FS\": 0"), 7, "\"FS\": 40");
    const ServiceResult<DriverReport> saved = SaveDriver(place, {2, json, false, shown->tag});
    ASSERT_TRUE(saved) << saved.why().reason;
    EXPECT_NE(saved->tag, shown->tag);
    // The report handed back by the save must equal a fresh reading of the archive, which shows
    // that the new value was stored and not merely echoed.
    EXPECT_EQ(DriverJson(*saved), DriverJson(*ShowDriver(place, 2)));
    // The old tag no longer saves.
    EXPECT_EQ(SaveDriver(place, {2, json, false, shown->tag}).why().kind, ServiceErrorKind::Conflict);
}

}  // namespace
}  // namespace tvk::service
