// The alignments as the reflex designer takes them into its design (the
// figures themselves are pinned with the domain's examples): the state
// they leave, the graph flag, and the port's text.
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "programs/tvkreflx/port_length.h"
#include "tests/tvkreflx/reflex_fixture.h"

namespace tvk {
namespace {

using AlignmentRules = ReferenceDriver;

// A refused alignment leaves the design without one: no state, no volume;
// the QL that C4 raised to 2.4 stays raised.
TEST_F(AlignmentRules, ARefusalLeavesNoDesign) {
    w.box.QL = 2.1f;
    EXPECT_EQ(TryAlignment(w, Alignment::C4), AlignmentFit::QtTooLow);
    EXPECT_EQ(w.box.QL, 2.4f);
    EXPECT_EQ(w.state, DesignState::None);
    EXPECT_EQ(w.box.VB, 0.0f);
    WithResistance(1);
    ASSERT_EQ(TryAlignment(w, Alignment::B4), AlignmentFit::Obtained);
    EXPECT_EQ(w.state, DesignState::StandardAlignment);
    EXPECT_EQ(w.box.QL, 2.4f);  // B4 never changes QL
}

TEST_F(AlignmentRules, OnlyANewTypeClearsTheGraphFlag) {
    TryAlignment(w, Alignment::B4);
    w.GraphFlag = true;
    TryAlignment(w, Alignment::B4);
    EXPECT_TRUE(w.GraphFlag);
    TryAlignment(w, Alignment::C4);
    EXPECT_FALSE(w.GraphFlag);
    EXPECT_EQ(w.LastAlignmentType, Alignment::C4);
    // A refusal is no alignment: the last type stays.
    w.GraphFlag = true;
    WithResistance(1);
    EXPECT_EQ(TryAlignment(w, Alignment::QB3), AlignmentFit::QtTooHigh);
    EXPECT_EQ(w.LastAlignmentType, Alignment::C4);
    EXPECT_TRUE(w.GraphFlag);
}

// The port length as the panel writes it: the number, or " IRR. " for a
// tube too short to build.
TEST(PortTube, LengthText) {
    TestPlatform t;
    ReflexDesign w{t.platform};
    struct {
        float DT, FB, VB;
        const char* text;
    } cases[] = {
        {50, 35.26f, 75.9f, " 21"},
        {80, 50, 100, " IRR. "},  // a negative length
        {40, 40, 2362.0f / 50.5f, " IRR. "},  // 17 mm
        {40, 40, 2, " 1148"},
    };
    for (const auto& c : cases) {
        w.box.DT = c.DT;
        w.box.FB = c.FB;
        w.box.VB = c.VB;
        UpdatePortLength(w);
        EXPECT_EQ(w.LTText, c.text) << c.DT << " " << c.FB << " " << c.VB;
    }
}

}  // namespace
}  // namespace tvk
