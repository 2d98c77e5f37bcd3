// The closed box computed for a driver: sizing by resonance and by volume,
// Q factors, excursion and level, as the screen shows them.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "domain/closed_box.h"
#include "core/failure.h"
#include "tests/support/reference_drivers.h"
#include "toolkit/number_format.h"

namespace tvk {
namespace {

constexpr int kPlace = 77;

Driver WorkedExampleDriver() { return reference::ClosedBoxWoofer(); }

ClosedBox Inputs(const char* choice, float fc_or_vb, float ra) {
    ClosedBox b;
    b.PMAX = 50;
    b.FLM = 25;
    b.SizingChoice = std::string(choice) == "f" ? Sizing::ByFrequency : Sizing::ByVolume;
    if (b.SizingChoice == Sizing::ByFrequency) b.FC = fc_or_vb;
    else b.VB = fc_or_vb;
    b.RA = ra;
    return b;
}

// The program's order: RA, sizing, excursion, box Q.
ClosedBox Design(const Driver& d, ClosedBox b) {
    const float pi = ComputePi();
    b = ApplyAddedResistance(b, d, kPlace);
    b = b.SizingChoice == Sizing::ByFrequency ? SizeByFrequency(b, d, kPlace) : SizeByVolume(b, d, kPlace);
    b = ComputeExcursion(b, d, pi, kPlace);
    return ComputeBoxQ(b, d, kPlace);
}

struct Shown {
    const char* name;
    float ClosedBox::*value;
    const char* pattern;
    const char* text;
};

void ExpectShown(const ClosedBox& b, const std::vector<Shown>& table) {
    for (const Shown& s : table) EXPECT_EQ(Using(s.pattern, b.*s.value), s.text) << s.name;
}

TEST(ClosedBoxComputation, WorkedExampleSizedByFrequency) {
    const ClosedBox b = Design(WorkedExampleDriver(), Inputs("f", 80, 0.5f));
    ExpectShown(b, {
                       {"RTOT", &ClosedBox::RTOT, "###.##", "  6.50"},
                       {"QE", &ClosedBox::QE, "#.#####", "0.43333"},
                       {"QT", &ClosedBox::QT, "#.#####", "0.37864"},
                       {"ALFA", &ClosedBox::ALFA, "#.#####", "6.11111"},
                       {"VB", &ClosedBox::VB, "####.#", "   8.2"},
                       {"VBF", &ClosedBox::VBF, "####.#", "   4.9"},
                       {"FC", &ClosedBox::FC, "###.##", " 80.00"},
                       {"FCF", &ClosedBox::FCF, "###.##", " 80.00"},
                       {"QEC", &ClosedBox::QEC, "##.###", " 1.156"},
                       {"QMC", &ClosedBox::QMC, "##.###", " 8.000"},
                       {"QTC", &ClosedBox::QTC, "##.###", " 1.010"},
                       {"QECF", &ClosedBox::QECF, "##.###", " 1.156"},
                       {"QMCF", &ClosedBox::QMCF, "##.###", " 2.667"},
                       {"QTCF", &ClosedBox::QTCF, "##.###", " 0.806"},
                       {"VMAX", &ClosedBox::VMAX, "###.##", " 20.00"},
                       {"FPK", &ClosedBox::FPK, "##.###", "32.636"},
                       {"X0", &ClosedBox::X0, "##.###", " 6.458"},
                       {"FXM", &ClosedBox::FXM, "###.##", " 57.11"},
                       {"XMAX", &ClosedBox::XMAX, "###.##", "  7.51"},
                       {"FXMF", &ClosedBox::FXMF, "###.##", " 38.43"},
                       {"XMF", &ClosedBox::XMF, "###.##", "  6.64"},
                       {"SPLA", &ClosedBox::SPLA, "###.##", " 93.28"},
                   });
    // The curves and the excursion use the sizing's pair.
    EXPECT_NEAR(b.Q[0], 1.0097f, 1e-4f);
    EXPECT_NEAR(b.Q[1], 0.8062f, 1e-4f);
}

TEST(ClosedBoxComputation, WorkedExampleSizedByVolume) {
    const ClosedBox b = Design(WorkedExampleDriver(), Inputs("v", 25, 0));
    ExpectShown(b, {
                       {"VB", &ClosedBox::VB, "####.#", "  25.0"},
                       {"VBF", &ClosedBox::VBF, "####.#", "  25.0"},
                       {"FC", &ClosedBox::FC, "###.##", " 51.96"},
                       {"FCF", &ClosedBox::FCF, "###.##", " 44.50"},
                       {"QTC", &ClosedBox::QTC, "##.###", " 0.611"},
                       {"QTCF", &ClosedBox::QTCF, "##.###", " 0.463"},
                       {"QMCF", &ClosedBox::QMCF, "##.###", " 2.106"},
                       {"QECF", &ClosedBox::QECF, "##.###", " 0.593"},
                       {"FXM", &ClosedBox::FXM, "###.##", " 25.00"},
                       {"XMAX", &ClosedBox::XMAX, "###.##", " 15.08"},
                       {"FXMF", &ClosedBox::FXMF, "###.##", " 25.00"},
                       {"XMF", &ClosedBox::XMF, "###.##", " 16.23"},
                       {"SPLA", &ClosedBox::SPLA, "###.##", " 93.98"},
                   });
    // Without added resistance the electrical Q and the level are the driver's.
    EXPECT_EQ(b.RTOT, 6.0f);
    EXPECT_EQ(b.QE, 0.4f);
}

TEST(ClosedBoxComputation, ResonanceAtOrBelowTheDriversGivesHugeOrNegativeBoxes) {
    const Driver d = WorkedExampleDriver();
    // FC equal to FS: ALFA 0 stands as 1E-11 and the box is VAS * 1E11.
    ClosedBox same = Design(d, Inputs("f", 30, 0));
    EXPECT_EQ(same.ALFA, 1E-11f);
    EXPECT_NEAR(same.VB / 5E12f, 1.0f, 1e-5f);
    EXPECT_EQ(Using("####.#", same.VB)[0], '%');  // far too wide for its pattern
    // FC below FS: nothing refuses it, the volumes come out negative.
    ClosedBox below = Design(d, Inputs("f", 20, 0));
    EXPECT_LT(below.VB, 0.0f);
    EXPECT_LT(below.VBF, 0.0f);
    EXPECT_EQ(Using("####.#", below.VB), " -90.0");
}

// The excursion alone, for a chosen resonance and Q.
ClosedBox Excursion(float fc, float q, float flm) {
    const Driver d = WorkedExampleDriver();
    ClosedBox b = Inputs("f", fc, 0.5f);
    b.FLM = flm;
    b = ApplyAddedResistance(b, d, kPlace);
    b.FCF = fc;
    b.Q = {q, q};
    return ComputeExcursion(b, d, ComputePi(), kPlace);
}

TEST(ClosedBoxComputation, ExcursionPeakOrLowestProgrammeFrequency) {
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

TEST(ClosedBoxComputation, ImpossibleDriverDataStopsWithTheTrapsNumber) {
    struct Case {
        const char* what;
        float Driver::*field;
        const char* choice;
        int number;
    };
    for (const Case& c : std::vector<Case>{
             {"RE 0", &Driver::RE, "f", kIllegalFunctionCall},  // no pressure: log of 0
             {"QMS 0", &Driver::QMS, "f", kDivisionByZero},
             {"FS 0", &Driver::FS, "v", kDivisionByZero},
             {"P283 0", &Driver::P283, "f", kIllegalFunctionCall},  // log of 0
         }) {
        Driver d = WorkedExampleDriver();
        d.*c.field = 0;
        try {
            Design(d, Inputs(c.choice, 80, 0.5f));
            ADD_FAILURE() << c.what << ": no failure";
        } catch (const Failure& f) {
            EXPECT_EQ(f.number, c.number) << c.what;
            EXPECT_EQ(f.place, kPlace) << c.what;
        }
    }
    // A volume below -VAS: the square root of a negative number.
    try {
        Design(WorkedExampleDriver(), Inputs("v", -20, 0));
        ADD_FAILURE() << "negative box: no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.number, kIllegalFunctionCall);
    }
}

}  // namespace
}  // namespace tvk
