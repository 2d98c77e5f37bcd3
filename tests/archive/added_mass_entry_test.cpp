/*
 * Feeds typed keys to the two added-mass entries and checks the driver, the beeps and the screen
 * rows they leave. The tests start from Loaded(), whose MS of 25 is the limit an entered mass must
 * stay below. The Close entry takes 0 as a step like any other, while the Reflex entry returns
 * false on it.
 */
#include "archive/added_mass_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "domain/driver_model.h"
#include "platform/memory/test_platform.h"
#include "tests/support/reference_drivers.h"

namespace tvk {
namespace {

const float kPi = ComputePi();

// The reference driver of the model tests, completed, with QMS 4.
Driver Loaded() {
    Driver d = reference::Woofer200();
    d.code = 12;
    d.model = "WOOFER 200          ";
    d.QMS = 4;
    d = DeriveAreaComplianceVolume(d, kPi, 1);
    return DeriveForceFactorSensitivity(d, kPi, 1);
}

// Columns count from 1, so column 73 is string position 72. Calls nest: the inner one supplies the
// row.
std::string Placed(int column, const std::string& text, std::string row = std::string(80, ' ')) {
    row.replace(size_t(column - 1), text.size(), text);
    return row;
}

TEST(AddedMassClose, MassOfMsOrMoreIsAskedAgainSilently) {
    TestPlatform tp("25{Enter}10{Enter}");
    Driver d = Loaded();
    ApplyAddedMassClose(tp.platform, d, kPi, 1);
    EXPECT_EQ(tp.Beeps(), 0);
    // No key left over shows that 25 was read and refused before 10 was taken.
    EXPECT_EQ(tp.keyboard.Remaining(), 0u);
    EXPECT_EQ(d.MAStep, 10.0f);
    EXPECT_EQ(d.MS, 35.0f);
    EXPECT_EQ(d.MA, 10.0f);
    // FS falls with the square root of the moving mass: 40 * sqrt(25 / 35) = 33.806.
    EXPECT_NEAR(d.FS, 33.806f, 0.0005f);
    EXPECT_EQ(d.QTS, 0.0f);
    EXPECT_EQ(tp.Row(23), Placed(73, " 10.00", Placed(49, "MASSA AGG.   (g)  MA = ")));
}

// The field starts from the previous step and any ending key accepts it; a
// step of 0 is a variation like any other.
TEST(AddedMassClose, PreviousStepAndZero) {
    struct Case {
        const char* keys;
        float previous, ms, ma;
    };
    for (const Case& c : {Case{"{Enter}", 5, 30, 5}, Case{"{Esc}", 5, 30, 5}, Case{"{Up}", 5, 30, 5},
                          Case{"0{Down}", 5, 25, 0}}) {
        SCOPED_TRACE(c.keys);
        TestPlatform tp(c.keys);
        Driver d = Loaded();
        d.MAStep = c.previous;
        ApplyAddedMassClose(tp.platform, d, kPi, 1);
        EXPECT_EQ(d.MS, c.ms);
        EXPECT_EQ(d.MA, c.ma);
    }
    TestPlatform tp("0{Enter}");
    Driver d = Loaded();
    ApplyAddedMassClose(tp.platform, d, kPi, 1);
    EXPECT_NEAR(d.FS, 40.0f, 0.001f);
    EXPECT_NE(d.QMS, 0.0f);
}

TEST(AddedMassReflex, OwnScreenAndRefusal) {
    TestPlatform tp("30{Enter}5{Enter}");
    ScreenFrame frame(tp.console, FrameProgram::Reflex);
    Driver d = Loaded();
    // 30 is over the limit and is asked again; accepting it would have given an MS of 55.
    EXPECT_TRUE(ApplyAddedMassReflex(tp.platform, frame, d, kPi, 1));
    EXPECT_EQ(tp.Beeps(), 0);
    EXPECT_EQ(d.MS, 30.0f);
    EXPECT_EQ(d.MA, 5.0f);
    EXPECT_EQ(frame.title, " variazione MS ");
    // The frame with its title, the reflex designer's panel, the entry line.
    EXPECT_EQ(tp.RowBytes(2).substr(62, 15), " variazione MS ");
    EXPECT_EQ(tp.RowBytes(4).substr(25, 14), " CODICE  =  12");
    // The reflex panel sits one row higher, so the item of row 6 appears in row 5; 31 label
    // characters and 6 of value make the 37 compared.
    EXPECT_EQ(tp.RowBytes(5).substr(1, 37), "DIAMETRO EQUIV.      (mm)  DE =200.00");
    EXPECT_EQ(tp.RowBytes(16).substr(1, 77),
              Placed(60, "  5.00", Placed(28, "MASSA AGGIUNTA       (g)  MA = ")).substr(1, 77));
}

TEST(AddedMassReflex, ZeroLeavesWithNothingChangedButTheStep) {
    TestPlatform tp("0{Enter}");
    ScreenFrame frame(tp.console, FrameProgram::Reflex);
    Driver d = Loaded();
    // Starting from 7 proves that the 0 found afterwards was stored by the entry.
    d.MAStep = 7;
    const Driver before = d;
    EXPECT_FALSE(ApplyAddedMassReflex(tp.platform, frame, d, kPi, 1));
    EXPECT_EQ(d.MAStep, 0.0f);
    EXPECT_EQ(d.MS, before.MS);
    EXPECT_EQ(d.MA, before.MA);
    EXPECT_EQ(d.FS, before.FS);
    EXPECT_EQ(d.QMS, before.QMS);
    EXPECT_EQ(d.QTS, before.QTS);
}

}  // namespace
}  // namespace tvk
