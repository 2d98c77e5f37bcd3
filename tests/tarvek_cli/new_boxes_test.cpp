// tarvek bandpass and tarvek radiator end to end on the sample archive:
// the textbook boxes against their closed forms (textbook_boxes.py works
// the numbers out), the keys of each kind of box, the refusals, and the
// designs of every box type kept, made again and overlaid.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "tests/tarvek_cli/cli_fixture.h"
#include "archive/samples/sample_drivers.h"

namespace tvk::cli::test {
namespace {

using Json = nlohmann::json;
using Args = std::vector<std::string>;

class NewBoxes : public ::testing::Test {
protected:
    void SetUp() override { (void)WriteSampleArchive(dir / "ARCHIVE", 20); }

    // The design's JSON; a failure when the command refuses it.
    Json Design(Args args) {
        args.push_back("--json");
        const Outcome o = Tarvek(dir, args);
        EXPECT_EQ(o.status, 0) << o.err;
        return o.status == 0 ? Json::parse(o.out) : Json::object();
    }

    std::string File(const char* name) const { return dir / name; }

    testing::TempDir dir;
};

Args With(Args a, const Args& more) {
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

const Args kBandPass = {"bandpass", "3", "--pmax", "100", "--flm", "30"};
const Args kRadiator = {"radiator", "3", "--pmax", "100", "--flm", "25"};

void ExpectNear(const Json& d, const std::string& key, double expected, double relative) {
    ASSERT_TRUE(d.contains(key) && d[key].is_number()) << key << " in " << d.dump();
    EXPECT_NEAR(d[key].get<double>(), expected, std::abs(expected) * relative + 1e-6) << key;
}

// A lossless flat-top band-pass of the 4th order (s = 1/sqrt(2)) for
// driver 3 is the Butterworth band-pass: its -3 dB edges and its gain are
// those of the closed form.
TEST_F(NewBoxes, FlatTopBandPassMeetsTheClosedForm) {
    struct Case {
        const char* gain;
        double VR, VF, FB, F3_LOW, F3_HIGH, GAIN_DB;
    };
    const Case kCases[] = {
        {"0", 18.6048, 13.6626, 62.0874, 38.3721, 100.4596, 0.0},
        {"6", 7.8992, 13.6626, 87.7008, 61.9893, 124.0768, 6.0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.gain);
        const Json d = Design(With(kBandPass, {"--gain", c.gain, "--s", "0.7071068", "--ql", "1e9", "--dt", "80"}));
        ExpectNear(d, "VR", c.VR, 1e-4);
        ExpectNear(d, "VF", c.VF, 1e-4);
        ExpectNear(d, "FB", c.FB, 1e-4);
        ExpectNear(d, "F3_LOW", c.F3_LOW, 1e-3);
        ExpectNear(d, "F3_HIGH", c.F3_HIGH, 1e-3);
        EXPECT_NEAR(d["GAIN_DB"].get<double>(), c.GAIN_DB, 0.01);
    }
}

// A lossless radiator box: the notch at the radiator's own resonance with
// its added mass, FB at Small's loop of the radiator's mass with the air's
// and the suspension's compliance.
TEST_F(NewBoxes, RadiatorNotchAndTuningMeetSmallsRelations) {
    struct Case {
        Args box;
        double NOTCH_F, FB;
    };
    const Case kCases[] = {
        {{"--vb", "40", "--sp", "350", "--mmp", "60", "--cmp", "0.5", "--added-mass", "40"}, 22.5079, 39.8726},
        {{"--vb", "25", "--sp", "200", "--mmp", "30", "--cmp", "1"}, 29.0576, 52.2567},
    };
    for (const Case& c : kCases) {
        const Json d = Design(With(With(kRadiator, c.box), {"--ql", "1e9"}));
        ExpectNear(d, "NOTCH_F", c.NOTCH_F, 1e-4);
        ExpectNear(d, "FB", c.FB, 1e-4);
    }
}

// The cone's largest excursion is reported whether or not the driver's
// XLIN is known: a band-pass's sealed chamber holds the cone stiffly, so
// it moves most at FLM.  The figures are a lumped circuit's, worked out
// apart from the model (the driver's pressure source into the cone's
// impedance, the rear chamber and the front chamber with its leak and
// port in parallel), at 40 V peak: 100 W into 8 ohm.
TEST_F(NewBoxes, BandPassConeExcursionWithoutXlin) {
    const Json d = Design(With(kBandPass, {"--vr", "30", "--vf", "20", "--fb", "50", "--ql", "7", "--dt", "75"}));
    ExpectNear(d, "XMAX", 18.150682, 1e-5);
    ExpectNear(d, "FXM", 30, 1e-9);
    EXPECT_FALSE(d.contains("P_XLIN"));
    ExpectNear(d, "GAIN_DB", -2.192723, 1e-4);
    ExpectNear(d, "PEAK_F", 47.439, 1e-3);
}

// The keys each kind of box reports, and what its inputs change.
TEST_F(NewBoxes, EachBoxGivesItsKeys) {
    const Json one = Design(With(kBandPass, {"--vr", "20", "--vf", "15", "--fb", "60", "--dt", "80"}));
    for (const char* key : {"VR", "VF", "FB", "F3_LOW", "F3_HIGH", "GAIN_DB", "GD_PEAK", "VP_MAX", "Z_PEAKS",
                            "LT_MODEL", "PORT_RESONANCE", "BOX_REAR_OUTER", "BOX_FRONT_OUTER"})
        EXPECT_TRUE(one.contains(key)) << key;
    EXPECT_LT(one["F3_LOW"].get<double>(), 60);
    EXPECT_GT(one["F3_HIGH"].get<double>(), 60);

    // Two drivers in parallel: twice the area on the same force factor,
    // half the resistance and twice the mass, 6 dB more.
    const Json two = Design(With(kBandPass, {"--vr", "20", "--vf", "15", "--fb", "60", "--dt", "80", "--drivers", "2"}));
    EXPECT_NEAR(two["SPLA"].get<double>() - one["SPLA"].get<double>(), 20 * std::log10(2.0), 1e-4);
    EXPECT_EQ(two["build"], Json::parse(R"({"drivers": 2})"));

    const Json six = Design(With(kBandPass, {"--order", "6", "--vr", "20", "--vf", "15", "--fbr", "40", "--fbf",
                                             "80", "--slot", "200x30"}));
    for (const char* key : {"FBR", "FBF", "VP_MAX_REAR", "VP_MAX_FRONT", "PORT_RESONANCE_REAR", "PORT_RESONANCE_FRONT"})
        EXPECT_TRUE(six.contains(key)) << key;
    EXPECT_FALSE(six.contains("DT"));

    // The tuning asked for is where the impedance is lowest between its peaks.
    const Json tuned = Design(With(kRadiator, {"--vb", "40", "--sp", "350", "--mmp", "60", "--fp", "20", "--fb", "32",
                                               "--xmax-pr", "10"}));
    ExpectNear(tuned, "FB", 32, 0.01);
    EXPECT_GT(tuned["ADDED_MASS"].get<double>(), 0);
    // Two radiators: the mass added to each tunes the box there too.
    const Json pair = Design(With(kRadiator, {"--vb", "40", "--sp", "350", "--mmp", "60", "--fp", "20", "--fb", "32",
                                              "--count", "2"}));
    ExpectNear(pair, "FB", 32, 0.01);
    EXPECT_EQ(tuned["XPR_EXCEEDED"], true);
    const Json b4 = Design(With(kRadiator, {"--align", "b4", "--sp", "350", "--mmp", "10", "--cmp", "0.5"}));
    EXPECT_EQ(b4["alignment"], "B4");
    EXPECT_GT(b4["ADDED_MASS"].get<double>(), 0);
}

// A port whose pipe resonance falls near the band is warned of.
TEST_F(NewBoxes, APortResonanceNearTheBandIsWarnedOf) {
    const Outcome o = Tarvek(dir, With(kBandPass, {"--vr", "20", "--vf", "8", "--fb", "70", "--dt", "150", "--json"}));
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(Json::parse(o.out)["PORT_RESONANCE_LOW"], true);
    EXPECT_NE(o.err.find("warning: the port's first pipe resonance"), std::string::npos) << o.err;
}

// Bad input is told by name with nothing written; an option the box does
// not know is bad usage.
TEST_F(NewBoxes, RefusalsNameTheInputAndWriteNothing) {
    const Args vented = {"--vr", "20", "--vf", "15", "--fb", "60"};
    const Args sold = {"--vb", "40", "--sp", "350", "--mmp", "60", "--fp", "20"};
    struct Case {
        const char* what;
        Args args;
        int status;
        const char* message;
    };
    const Case kCases[] = {
        {"a band-pass without a port", With(kBandPass, vented), 1, "--dt: a band-pass is heard through its port"},
        {"a port two ways", With(kBandPass, With(vented, {"--dt", "80", "--slot", "200x50"})), 1,
         "give --dt or --slot, not both"},
        {"a slot of no height", With(kBandPass, With(vented, {"--slot", "200x0"})), 1, "--slot"},
        {"no driver", With(kBandPass, With(vented, {"--dt", "80", "--drivers", "0"})), 1, "--drivers"},
        {"a 6th order's tuning in a 4th", With(kBandPass, With(vented, {"--dt", "80", "--fbr", "40"})), 1,
         "a 4th-order band-pass takes no --fbr"},
        {"a volume below 0", With(kBandPass, {"--vr", "-5", "--vf", "15", "--fb", "60", "--dt", "80"}), 1,
         "--vr: the rear chamber's volume must be above 0"},
        {"no number", With(kBandPass, {"--vr", "big", "--vf", "15", "--fb", "60", "--dt", "80"}), 2, "--vr"},
        {"an option no band-pass takes", With(kBandPass, With(vented, {"--dt", "80", "--vb", "20"})), 2, "--vb"},
        {"a radiator lighter than its air", With(kRadiator, {"--vb", "40", "--sp", "350", "--mmp", "1", "--fp", "20"}),
         1, "moving mass 1 g is no heavier than the air it replaces, 6.364 g"},
        {"a tuning and a mass", With(kRadiator, With(sold, {"--fb", "32", "--added-mass", "10"})), 1,
         "give --fb or --added-mass, not both"},
        {"a compliance and a resonance", With(kRadiator, With(sold, {"--cmp", "0.5"})), 1,
         "give --cmp or --fp, not both"},
        {"a tuning the radiator is too heavy for", With(kRadiator, With(sold, {"--fb", "100"})), 1, "--fb: the radiator is already too heavy"},
        {"an alignment and a volume", With(kRadiator, With(sold, {"--align", "B4"})), 1, "a standard alignment sets"},
        {"a port in a radiator box", With(kRadiator, With(sold, {"--ports", "2"})), 2, "--ports"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const Outcome o = Tarvek(dir, With(c.args, {"--save", File("refused.json"), "--curves", File("refused.csv")}));
        EXPECT_EQ(o.status, c.status) << o.err;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
        EXPECT_TRUE(o.out.empty()) << o.out;
        EXPECT_FALSE(std::filesystem::exists(dir / "refused.json"));
        EXPECT_FALSE(std::filesystem::exists(dir / "refused.csv"));
    }
}

// Every box's curves hold the response's phase and the radiators'
// excursion, which only a radiator box moves.
TEST_F(NewBoxes, CurvesOfEveryBoxHoldPhaseAndRadiatorExcursion) {
    struct Case {
        Args args;
        bool radiator;
    };
    const Case kCases[] = {
        {{"closed", "3", "--pmax", "100", "--flm", "30", "--vb", "40"}, false},
        {{"reflex", "3", "--pmax", "100", "--flm", "30", "--align", "B4"}, false},
        {With(kBandPass, {"--vr", "20", "--vf", "15", "--fb", "60", "--dt", "80"}), false},
        {With(kRadiator, {"--vb", "40", "--sp", "350", "--mmp", "60", "--fp", "20", "--fb", "32"}), true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.args.front());
        const Outcome o = Tarvek(dir, With(c.args, {"--curves", File("c.json")}));
        ASSERT_EQ(o.status, 0) << o.err;
        const Json rows = Json::parse(testing::ReadFile(dir / "c.json"));
        ASSERT_FALSE(rows.empty());
        double most = 0;
        for (const Json& row : rows) {
            ASSERT_TRUE(row.contains("phase_deg") && row.contains("radiator_excursion_mm")) << row.dump();
            EXPECT_LE(std::abs(row["phase_deg"].get<double>()), 180);
            most = std::max(most, row["radiator_excursion_mm"].get<double>());
        }
        EXPECT_EQ(most > 0, c.radiator);
    }
}

// The graphs of the new kinds: the phase of any box, the radiators'
// excursion of a radiator box only.
TEST_F(NewBoxes, GraphKindsOfEveryBox) {
    const Args radiator = With(kRadiator, {"--vb", "40", "--sp", "350", "--mmp", "60", "--fp", "20", "--fb", "32"});
    struct Case {
        Args args;
        const char* kind;
        int status;
    };
    const Case kCases[] = {
        {radiator, "radiator-excursion", 0},
        {radiator, "phase", 0},
        {With(kBandPass, {"--vr", "20", "--vf", "15", "--fb", "60", "--dt", "80"}), "phase", 0},
        {{"closed", "3", "--pmax", "100", "--flm", "30", "--vb", "40"}, "phase", 0},
        {{"closed", "3", "--pmax", "100", "--flm", "30", "--vb", "40"}, "radiator-excursion", 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.args.front()) + " " + c.kind);
        std::filesystem::remove(dir / "g.svg");
        const Outcome o = Tarvek(dir, With(c.args, {"--plot", File("g.svg"), "--graph", c.kind}));
        EXPECT_EQ(o.status, c.status) << o.err;
        EXPECT_EQ(std::filesystem::exists(dir / "g.svg"), c.status == 0);
    }
}

// A closed, a reflex, a band-pass and a radiator design kept by --save are
// made again by tarvek plot and drawn in one graph, each named.
TEST_F(NewBoxes, SavedDesignsOfEveryTypeAreOverlaid) {
    const Args kDesigns[] = {
        {"closed", "3", "--pmax", "100", "--flm", "30", "--vb", "40"},
        {"reflex", "3", "--pmax", "100", "--flm", "30", "--align", "B4"},
        With(kBandPass, {"--vr", "20", "--vf", "15", "--fb", "60", "--dt", "80", "--drivers", "2"}),
        With(kRadiator, {"--vb", "40", "--sp", "350", "--mmp", "60", "--fp", "20", "--fb", "32"}),
    };
    Args plot = {"plot"};
    for (const Args& d : kDesigns) {
        const std::string file = File((d.front() + ".json").c_str());
        const Outcome o = Tarvek(dir, With(d, {"--save", file}));
        ASSERT_EQ(o.status, 0) << o.err;
        plot.push_back(file);
    }
    const Outcome o = Tarvek(dir, With(plot, {"--plot", File("all.svg")}));
    ASSERT_EQ(o.status, 0) << o.err;
    const std::string svg = testing::ReadFile(dir / "all.svg");
    size_t curves = 0;
    for (size_t at = svg.find("class=\"curve\""); at != std::string::npos; at = svg.find("class=\"curve\"", at + 1))
        ++curves;
    EXPECT_EQ(curves, 4u);
    for (const char* name : {"closed: ", "reflex: ", "bandpass: ", "radiator: "})
        EXPECT_NE(svg.find(name), std::string::npos) << name;
    // The band-pass made again keeps its two drivers.
    EXPECT_NE(testing::ReadFile(dir / "bandpass.json").find("\"drivers\": \"2\""), std::string::npos);
}

// A range of any numeric input: a row a step in a table under 100
// characters a row, or with --json an array of the designs.
TEST_F(NewBoxes, RangesOfTheNewInputs) {
    const Args kRanges[] = {
        With(kRadiator, {"--vb", "20:40:10", "--sp", "350", "--mmp", "60", "--fp", "20", "--fb", "32"}),
        With(kRadiator, {"--vb", "40", "--sp", "350", "--mmp", "60", "--fp", "20", "--added-mass", "0:100:50"}),
        With(kBandPass, {"--vr", "20", "--vf", "15", "--fb", "50:70:10", "--dt", "80"}),
        With(kBandPass, {"--gain", "0:6:3", "--dt", "80"}),
    };
    for (const Args& r : kRanges) {
        Outcome o = Tarvek(dir, r);
        ASSERT_EQ(o.status, 0) << o.err;
        std::istringstream lines(o.out);
        std::vector<std::string> rows;
        for (std::string line; std::getline(lines, line);) rows.push_back(line);
        EXPECT_EQ(rows.size(), 5u) << o.out;  // the title, the header and three steps
        for (const std::string& row : rows) EXPECT_LT(row.size(), 100u) << row;
        o = Tarvek(dir, With(r, {"--json"}));
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(Json::parse(o.out).size(), 3u);
    }
}

}  // namespace
}  // namespace tvk::cli::test
