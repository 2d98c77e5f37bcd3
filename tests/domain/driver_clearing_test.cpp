// Clearing a driver: every value and the model go, less what the program
// names as kept; the user's last added mass always stays.
#include <gtest/gtest.h>

#include "domain/driver.h"
#include "tests/support/reference_drivers.h"

namespace tvk {
namespace {

// The reference woofer with a code, a model, a weighing, its derived
// values and a last added mass.
Driver Full() {
    Driver d = reference::Woofer200();
    d.code = 12;
    d.model = "WOOFER";
    d.PO = 100;
    d.V = 3;
    d.SD = 0.0314f;
    d.MSKG = 0.025f;
    d.MAStep = 10;
    return d;
}

TEST(DriverClearing, KeepsWhatIsNamedAndNothingElse) {
    struct Case {
        const char* who;
        KeptOnClearing kept;
        int code;
        float PO, V, SD;
    } cases[] = {
        {"closed-box designer", kKeepNothing, 0, 0, 0, 0},
        {"archive manager", {.code = true, .derived = true}, 12, 0, 0, 0.0314f},
        {"reflex designer", {.code = true, .force_weighing = true, .derived = true}, 12, 100, 3, 0.0314f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        Driver d = Full();
        ClearDriver(d, c.kept);
        EXPECT_EQ(d.code, c.code);
        EXPECT_EQ(d.model, std::string(kModelLength, ' '));
        EXPECT_EQ(d.DE, 0.0f);
        EXPECT_EQ(d.QES, 0.0f);
        EXPECT_EQ(d.PO, c.PO);
        EXPECT_EQ(d.V, c.V);
        EXPECT_EQ(d.SD, c.SD);
        EXPECT_EQ(d.MSKG, c.SD == 0 ? 0.0f : 0.025f);
        EXPECT_EQ(d.MAStep, 10.0f);
    }
}

}  // namespace
}  // namespace tvk
