// The closed-box examples to the last bit: the box sized by resonance with
// an added resistance, and by volume without one; the boxes nothing
// refuses, the excursion's two cases and the driver data that fail.
#include "domain/closed_box.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/failure.h"
#include "domain/high_pass.h"
#include "tests/domain/pinned.h"
#include "tests/support/reference_drivers.h"

namespace tvk {
namespace {

constexpr int kPlace = 9;

// PMAX 50 W, FLM 25 Hz, then the sizing, then the steps in the program's
// order: the added resistance, the sizing, the excursion, the box Q.
ClosedBox Designed(Sizing sizing, float fc_or_vb, float RA) {
    const Driver d = reference::ClosedBoxWoofer();
    ClosedBox b;
    b.PMAX = 50;
    b.FLM = 25;
    b.SizingChoice = sizing;
    (sizing == Sizing::ByFrequency ? b.FC : b.VB) = fc_or_vb;
    b.RA = RA;
    b = ApplyAddedResistance(b, d, kPlace);
    b = sizing == Sizing::ByFrequency ? SizeByFrequency(b, d, kPlace) : SizeByVolume(b, d, kPlace);
    b = ComputeExcursion(b, d, ComputePi(), kPlace);
    return ComputeBoxQ(b, d, kPlace);
}

TEST(ClosedBoxExample, SizedByResonance80HzWithHalfAnOhm) {
    const ClosedBox b = Designed(Sizing::ByFrequency, 80, 0.5f);
    ExpectPinned({
        {"RTOT", b.RTOT, 0x1.ap+2f, "6.5"},
        {"QE", b.QE, 0x1.bbbbbep-2f, "0.43333"},
        {"QT", b.QT, 0x1.83ba6cp-2f, "0.37864"},
        {"ALFA", b.ALFA, 0x1.871c74p+2f, "6.11111"},
        {"VB", b.VB, 0x1.05d172p+3f, "8.2"},
        {"VBF", b.VBF, 0x1.3a2e8ap+2f, "4.9"},
        {"FC", b.FC, 0x1.4p+6f, "80.00"},
        {"FCF", b.FCF, 0x1.4p+6f, "80.00"},
        {"QEC", b.QEC, 0x1.27d27ep+0f, "1.156"},
        {"QMC", b.QMC, 0x1p+3f, "8.000"},
        {"QTC", b.QTC, 0x1.027c46p+0f, "1.010"},
        {"QECF", b.QECF, 0x1.27d27ep+0f, "1.156"},
        {"QMCF", b.QMCF, 0x1.555556p+1f, "2.667"},
        {"QTCF", b.QTCF, 0x1.9cc674p-1f, "0.806"},
        {"VMAX", b.VMAX, 0x1.4p+4f, "20"},
        {"FPK", b.FPK, 0x1.0515e8p+5f, "32.636"},
        {"X0", b.X0, 0x1.9d55fcp+2f, "6.458"},
        {"FXM", b.FXM, 0x1.c8dbbep+5f, "57.11"},
        {"XMAX", b.XMAX, 0x1.e06216p+2f, "7.51"},
        {"FXMF", b.FXMF, 0x1.336a54p+5f, "38.43"},
        {"XMF", b.XMF, 0x1.a8cc1p+2f, "6.64"},
        {"SPLA", b.SPLA, 0x1.7522fap+6f, "93.28"},
        // The sizing's pair, which the excursion and the curves use: the
        // same Q as QTC and QTCF in exact arithmetic, a bit apart here.
        {"Q(1)", b.Q[0], 0x1.027c48p+0f, "1.0097"},
        {"Q(2)", b.Q[1], 0x1.9cc676p-1f, "0.8062"},
    });
}

TEST(ClosedBoxExample, SizedByVolume25DmcWithoutResistance) {
    const ClosedBox b = Designed(Sizing::ByVolume, 25, 0);
    ExpectPinned({
        {"VBF", b.VBF, 0x1.9p+4f, "25.0"},
        {"FC", b.FC, 0x1.9fb134p+5f, "51.96"},
        {"FCF", b.FCF, 0x1.63fa4p+5f, "44.50"},
        {"QTC", b.QTC, 0x1.38fde6p-1f, "0.611"},
        {"QTCF", b.QTCF, 0x1.da05e2p-2f, "0.463"},
        {"QMCF", b.QMCF, 0x1.0da004p+1f, "2.106"},
        {"QECF", b.QECF, 0x1.2fc47cp-1f, "0.593"},
        {"FXM", b.FXM, 0x1.9p+4f, "25.00"},
        {"XMAX", b.XMAX, 0x1.e27294p+3f, "15.08"},
        {"FXMF", b.FXMF, 0x1.9p+4f, "25.00"},
        {"XMF", b.XMF, 0x1.03b242p+4f, "16.23"},
        {"SPLA", b.SPLA, 0x1.77eae8p+6f, "93.98"},
    });
    // Without an added resistance the driver's own QES and level.
    EXPECT_EQ(b.QE, 0.4f);
    EXPECT_EQ(b.RTOT, 6.0f);
}

// The empty box sized by volume is the sealed box of that volume, the one
// the reflex designer compares with.
TEST(ClosedBoxExample, EmptyBoxByVolumeIsTheSealedBox) {
    const ClosedBox b = Designed(Sizing::ByVolume, 25, 0);
    const Driver d = reference::ClosedBoxWoofer();
    const SealedBox s = SealedBoxOfVolume(d.VAS, d.FS, b.QT, 25, kPlace);
    EXPECT_EQ(s.ALFA, b.ALFA);
    EXPECT_EQ(s.FC, b.FC);
    EXPECT_EQ(s.QTC, b.Q[0]);
}

// FC at or below the driver's own resonance: nothing refuses it.
TEST(ClosedBoxExample, ResonanceAtOrBelowTheDriversGivesHugeOrNegativeBoxes) {
    // FC equal to FS: ALFA 0 stands as 1E-11 and the box is VAS * 1E11.
    const ClosedBox same = Designed(Sizing::ByFrequency, 30, 0);
    EXPECT_EQ(same.ALFA, 1E-11f);
    EXPECT_NEAR(same.VB / 5E12f, 1.0f, 1e-5f);
    // FC below FS: the volumes come out negative.
    const ClosedBox below = Designed(Sizing::ByFrequency, 20, 0);
    EXPECT_NEAR(below.VB, -90.0f, 0.05f);
    EXPECT_LT(below.VBF, 0.0f);
}

// The excursion alone, for a chosen resonance and Q.
ClosedBox Excursion(float fc, float q, float flm) {
    const Driver d = reference::ClosedBoxWoofer();
    ClosedBox b;
    b.PMAX = 50;
    b.FLM = flm;
    b.SizingChoice = Sizing::ByFrequency;
    b.FC = fc;
    b.RA = 0.5f;
    b = ApplyAddedResistance(b, d, kPlace);
    b.FCF = fc;
    b.Q = {q, q};
    return ComputeExcursion(b, d, ComputePi(), kPlace);
}

TEST(ClosedBoxExcursion, AtItsPeakOrAtTheLowestProgrammeFrequency) {
    // Q of exactly 1/sqrt(2) as computed has no peak: taken at FLM.
    const ClosedBox flat = Excursion(80, 1.0f / std::sqrt(2.0f), 25);
    EXPECT_EQ(flat.FXM, 25.0f);
    // FLM 0 with no peak: the excursion is X0 itself, at 0 Hz.
    const ClosedBox zero = Excursion(80, 0.5f, 0);
    EXPECT_EQ(zero.FXM, 0.0f);
    EXPECT_EQ(zero.XMAX, zero.X0);
    // A peak below FLM: reported at FLM, and smaller than the peak itself.
    const ClosedBox peaked = Excursion(80, 1.2f, 0);
    const ClosedBox above = Excursion(80, 1.2f, 70);
    EXPECT_GT(peaked.FXM, 0.0f);
    EXPECT_LT(peaked.FXM, 70.0f);
    EXPECT_EQ(above.FXM, 70.0f);
    EXPECT_LT(above.XMAX, peaked.XMAX);
}

TEST(ClosedBoxExample, ImpossibleDriverDataStopsWithTheFailureNumber) {
    struct Case {
        const char* what;
        float Driver::*field;
        Sizing sizing;
        int number;
    };
    const Case cases[] = {
        {"RE 0", &Driver::RE, Sizing::ByFrequency, kIllegalFunctionCall},  // no pressure: log of 0
        {"QMS 0", &Driver::QMS, Sizing::ByFrequency, kDivisionByZero},
        {"FS 0", &Driver::FS, Sizing::ByVolume, kDivisionByZero},
        {"P283 0", &Driver::P283, Sizing::ByFrequency, kIllegalFunctionCall},  // log of 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Driver d = reference::ClosedBoxWoofer();
        d.*c.field = 0;
        ClosedBox b;
        b.PMAX = 50;
        b.FLM = 25;
        b.SizingChoice = c.sizing;
        b.FC = b.VB = 80;
        b.RA = 0.5f;
        try {
            b = ApplyAddedResistance(b, d, kPlace);
            b = c.sizing == Sizing::ByFrequency ? SizeByFrequency(b, d, kPlace) : SizeByVolume(b, d, kPlace);
            b = ComputeExcursion(b, d, ComputePi(), kPlace);
            (void)ComputeBoxQ(b, d, kPlace);
            ADD_FAILURE() << "no failure";
        } catch (const Failure& f) {
            EXPECT_EQ(f.number, c.number);
            EXPECT_EQ(f.place, kPlace);
        }
    }
    // A negative volume smaller than VAS: the square root of a negative number.
    try {
        (void)Designed(Sizing::ByVolume, -20, 0);
        ADD_FAILURE() << "negative box: no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.number, kIllegalFunctionCall);
    }
}

TEST(HighPass, ResonancePassbandAndSlope) {
    constexpr int place = 1;
    // At the resonance the magnitude is Q.
    EXPECT_NEAR(HighPassMagnitude(80, 80, 1.0097f, place), 1.0097f, 1e-6f);
    EXPECT_NEAR(HighPassMagnitude(80, 80, 0.5f, place), 0.5f, 1e-6f);
    // Far above it tends to 1; a decade below, 40 dB down.
    EXPECT_NEAR(HighPassMagnitude(20000, 80, 0.8f, place), 1.0f, 1e-4f);
    const float q = 1.0f / std::sqrt(2.0f);
    EXPECT_NEAR(20 * std::log10(HighPassMagnitude(8, 80, q, place)), -40.0f, 0.01f);
    // The excursion denominator is 1 far below the resonance and 1 / Q at it.
    EXPECT_EQ(HighPassDenominator(0, 80, q, place), 1.0f);
    EXPECT_NEAR(HighPassDenominator(80, 80, 0.5f, place), 2.0f, 1e-6f);
}

}  // namespace
}  // namespace tvk
