// A range on an analysis input, for every designer: each step's analyses
// are the single design's with that value typed, the box the same on every
// step.  The power at which the cone reaches XLIN goes as XLIN squared, so
// the steps also check one another.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "archive/samples/sample_drivers.h"
#include "tests/tarvek_cli/cli_fixture.h"

namespace tvk::cli::test {
namespace {

using Json = nlohmann::json;
using Args = std::vector<std::string>;

class AnalysisRange : public ::testing::Test {
protected:
    void SetUp() override { (void)WriteSampleArchive(dir / "ARCHIVE", 20); }

    Json Run(Args args) {
        args.push_back("--json");
        const Outcome o = Tarvek(dir, args);
        EXPECT_EQ(o.status, 0) << o.err;
        return o.status == 0 ? Json::parse(o.out) : Json();
    }

    testing::TempDir dir;
};

Args With(Args a, const Args& more) {
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

const Args kDesigners[] = {
    {"closed", "3", "--pmax", "100", "--flm", "30", "--vb", "30"},
    {"reflex", "3", "--pmax", "100", "--flm", "30", "--align", "B4"},
    {"bandpass", "3", "--pmax", "100", "--flm", "30", "--vr", "30", "--vf", "20", "--fb", "50", "--dt", "75"},
    {"radiator", "3", "--pmax", "100", "--flm", "25", "--vb", "40", "--sp", "350", "--mmp", "60", "--fp", "20",
     "--fb", "32"},
};

TEST_F(AnalysisRange, EachStepIsTheSingleDesignOfItsValue) {
    for (const Args& designer : kDesigners) {
        SCOPED_TRACE(designer[0]);
        const Json steps = Run(With(designer, {"--xlin", "2:6:2"}));
        ASSERT_TRUE(steps.is_array());
        ASSERT_EQ(steps.size(), 3u);
        const Json four = Run(With(designer, {"--xlin", "4"}));
        EXPECT_EQ(steps[1]["P_XLIN"], four["P_XLIN"]);
        EXPECT_NEAR(steps[2]["P_XLIN"].get<double>() / steps[0]["P_XLIN"].get<double>(), 9, 1e-4);
        // The box does not move with an analysis input.
        EXPECT_EQ(steps[0]["XMAX"], steps[2]["XMAX"]);
    }
}

TEST_F(AnalysisRange, TheTableShowsTheRangedInputAndAStepOutOfItsRuleIsRefused) {
    const Outcome walls = Tarvek(dir, With(kDesigners[0], {"--wall", "12:24:12"}));
    ASSERT_EQ(walls.status, 0) << walls.err;
    // The sample driver has no XLIN: the usual P_XLIN column is left out.
    EXPECT_NE(walls.out.find("\nWALL  VB  FC     QTC  XMAX   F3_CURVE  BOX_OUTER\n12 "), std::string::npos)
        << walls.out;
    EXPECT_NE(walls.out.find("\n24    30  "), std::string::npos) << walls.out;
    for (const Args& designer : kDesigners) {
        const Outcome o = Tarvek(dir, With(designer, {"--xlin", "0:2:1"}));
        EXPECT_EQ(o.status, 1) << designer[0];
        EXPECT_NE(o.err.find("--xlin: the rated linear excursion must be above 0 mm"), std::string::npos)
            << designer[0] << ": " << o.err;
    }
}

}  // namespace
}  // namespace tvk::cli::test
