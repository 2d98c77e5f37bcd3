// The signal chain and the build on the band-pass and passive-radiator
// boxes, read as the closed and reflex boxes read them: the filters act
// on every curve that follows the cone, the room on the level alone, the
// amplifier's voltage on the drive; the chain told in the JSON, kept by
// --save and made again by tarvek plot.  Then the results' labels every
// listing words its keys by, and the range tables of every designer.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "archive/samples/sample_drivers.h"
#include "service/design_options.h"
#include "service/result_labels.h"
#include "tests/tarvek_cli/cli_fixture.h"

namespace tvk::cli::test {
namespace {

using Json = nlohmann::json;
using Args = std::vector<std::string>;

Args With(Args a, const Args& more) {
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

const Args kBandPass = {"bandpass", "3", "--flm", "30", "--vr", "20", "--vf", "15", "--fb", "60", "--dt", "80"};
const Args kRadiator = {"radiator", "3", "--flm", "25", "--vb", "40", "--sp", "350", "--mmp", "60", "--fp", "20",
                        "--fb", "32", "--qmp", "5"};

class ModelChain : public ::testing::Test {
protected:
    void SetUp() override { (void)WriteSampleArchive(dir / "ARCHIVE", 20); }

    Json Run(const Args& args) {
        const Outcome o = Tarvek(dir, With(args, {"--json"}));
        EXPECT_EQ(o.status, 0) << o.err;
        return o.status == 0 ? Json::parse(o.out) : Json::object();
    }

    // The curves --curves writes, 48 points an octave from 10 Hz to 1 kHz.
    Json Curves(const Args& args) {
        const std::string file = dir / "curves.json";
        const Outcome o = Tarvek(dir, With(args, {"--curves", file}));
        EXPECT_EQ(o.status, 0) << o.err;
        return o.status == 0 ? Json::parse(testing::ReadFile(file)) : Json::array();
    }

    std::string File(const char* name) const { return dir / name; }

    testing::TempDir dir;
};

// A Butterworth high-pass of order n at fc: |H(f)| = 1 / sqrt(1 + (fc/f)^2n).
double ButterworthDb(int order, double fc, double f) { return -10 * std::log10(1 + std::pow(fc / f, 2 * order)); }

// The chain's filters lower the band-pass's level, and its cone's
// excursion, by the filter's own |H| at every frequency: 3 dB at the
// corner of a Butterworth high-pass.
TEST_F(ModelChain, AHighPassActsOnTheBandPassAsItsOwnTransfer) {
    struct Case {
        const char* filter;
        int order;
        double fc;
    };
    const Case kCases[] = {{"butterworth:2:20", 2, 20}, {"butterworth:4:35", 4, 35}};
    const Args plain = With(kBandPass, {"--pmax", "100"});
    const Json without = Curves(plain);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.filter);
        const Json with = Curves(With(plain, {"--highpass", c.filter}));
        ASSERT_EQ(with.size(), without.size());
        ASSERT_FALSE(with.empty());
        for (size_t i = 0; i < with.size(); ++i) {
            const double f = with[i]["f"].get<double>(), filter = ButterworthDb(c.order, c.fc, f);
            EXPECT_NEAR(with[i]["level_db"].get<double>() - without[i]["level_db"].get<double>(), filter, 1e-3) << f;
            EXPECT_NEAR(with[i]["excursion_mm"].get<double>() / without[i]["excursion_mm"].get<double>(),
                        std::pow(10, filter / 20), 1e-4)
                << f;
        }
        EXPECT_NEAR(ButterworthDb(c.order, c.fc, c.fc), -3.0103, 1e-4);
    }
}

// The room's gain raises the level alone: the cone and the port move as
// without it, and the keys that follow the cone stay.
TEST_F(ModelChain, TheRoomActsOnTheLevelAlone) {
    const Args plain = With(kBandPass, {"--pmax", "100"});
    const Json without = Curves(plain), in_room = Curves(With(plain, {"--room", "40:6"}));
    ASSERT_EQ(in_room.size(), without.size());
    EXPECT_GT(in_room[0]["level_db"].get<double>(), without[0]["level_db"].get<double>() + 3);
    for (size_t i = 0; i < in_room.size(); ++i) {
        EXPECT_DOUBLE_EQ(in_room[i]["excursion_mm"].get<double>(), without[i]["excursion_mm"].get<double>());
        EXPECT_DOUBLE_EQ(in_room[i]["port_speed_ms"].get<double>(), without[i]["port_speed_ms"].get<double>());
    }
    const Json a = Run(plain), b = Run(With(plain, {"--room", "40:6"}));
    for (const char* key : {"GD_PEAK", "VP_MAX", "GAIN_DB", "F3_LOW"}) EXPECT_EQ(a[key], b[key]) << key;
}

// --volts drives a radiator box as the power it puts into 8 ohm does:
// the same excursions, the voltage and the chain told in the JSON.
TEST_F(ModelChain, VoltsDriveARadiatorBoxAsTheirPowerInto8Ohm) {
    struct Case {
        const char *volts, *pmax;
    };
    for (const Case& c : {Case{"20", "50"}, Case{"10", "12.5"}}) {
        SCOPED_TRACE(c.volts);
        const Json by_volts = Run(With(kRadiator, {"--volts", c.volts}));
        const Json by_power = Run(With(kRadiator, {"--pmax", c.pmax}));
        EXPECT_DOUBLE_EQ(by_volts["PMAX"].get<double>(), std::stod(c.pmax));
        for (const char* key : {"XPR_MAX", "F3_CURVE", "FB", "NOTCH_F"})
            EXPECT_NEAR(by_volts[key].get<double>(), by_power[key].get<double>(),
                        1e-4 * std::abs(by_power[key].get<double>()))
                << key;
        EXPECT_DOUBLE_EQ(by_volts["VOLTS"].get<double>(), std::stod(c.volts));
        EXPECT_EQ(by_volts["chain"]["volts"], std::stod(c.volts)) << by_volts["chain"].dump();
        EXPECT_FALSE(by_power.contains("chain"));
    }
}

// A band-pass kept with its chain by --save is made again by tarvek plot
// with it: the same curve, the chain named in the legend.
TEST_F(ModelChain, SavedChainIsMadeAgainByPlot) {
    const Args design = With(kBandPass, {"--pmax", "100", "--highpass", "butterworth:2:20", "--drivers", "2"});
    Outcome o = Tarvek(dir, With(design, {"--save", File("bp.json"), "--plot", File("direct.svg")}));
    ASSERT_EQ(o.status, 0) << o.err;
    const Json saved = Json::parse(testing::ReadFile(dir / "bp.json"));
    EXPECT_EQ(saved["options"]["highpass"], "butterworth:2:20") << saved.dump();
    EXPECT_EQ(saved["options"]["drivers"], "2");
    o = Tarvek(dir, {"plot", File("bp.json"), "--plot", File("again.svg")});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::string direct = testing::ReadFile(dir / "direct.svg"), again = testing::ReadFile(dir / "again.svg");
    for (const std::string* svg : {&direct, &again})
        EXPECT_NE(svg->find("--drivers 2 --highpass butterworth:2:20"), std::string::npos);
    const auto curve = [](const std::string& svg) {
        const size_t at = svg.find("id=\"curve-1\"");
        return at == std::string::npos ? std::string() : svg.substr(at, svg.find('>', at) - at);
    };
    EXPECT_FALSE(curve(direct).empty());
    EXPECT_EQ(curve(direct), curve(again));
}

// The chain's refusals, each told once, a range's before its first step.
TEST_F(ModelChain, RefusalsAreToldOnceEvenForARange) {
    struct Case {
        const char* what;
        Args args;
        int status;
        const char* message;
    };
    const Case kCases[] = {
        {"power and voltage", With(kBandPass, {"--pmax", "100", "--volts", "20"}), 1,
         "--volts: give either --volts or --pmax, not both"},
        {"neither", kBandPass, 2, "--pmax: give the amplifier's power"},
        {"a filter of no family", With(kRadiator, {"--pmax", "100", "--highpass", "nope:2:20"}), 1, "--highpass"},
        {"a ranged power with a voltage", With(kRadiator, {"--pmax", "50:100:25", "--volts", "20"}), 1,
         "give either --volts or --pmax, not both"},
        {"a ranged mass with a tuning", With(kRadiator, {"--pmax", "100", "--added-mass", "10:30:10"}), 1,
         "--fb: give --fb or --added-mass, not both"},
        {"a ranged chamber without a port",
         {"bandpass", "3", "--pmax", "100", "--flm", "30", "--vr", "10:30:10", "--vf", "15", "--fb", "60"}, 1,
         "--dt: a band-pass is heard through its port"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const Outcome o = Tarvek(dir, c.args);
        EXPECT_EQ(o.status, c.status) << o.err;
        EXPECT_TRUE(o.out.empty()) << o.out;
        const size_t at = o.err.find(c.message);
        EXPECT_NE(at, std::string::npos) << o.err;
        if (at != std::string::npos) {
            EXPECT_EQ(o.err.find(c.message, at + 1), std::string::npos) << o.err;
        }
    }
}

// The listing names the build and the chain in words, and shows no line
// for a build of one driver.
TEST_F(ModelChain, TheListingTellsTheBuildAndTheChainInWords) {
    struct Case {
        Args args;
        const char* told;  // "" for none
    };
    const Case kCases[] = {
        {With(kBandPass, {"--pmax", "100"}), ""},
        {With(kBandPass, {"--pmax", "100", "--drivers", "2", "--wiring", "series"}),
         "with --drivers 2 --wiring series\n"},
        {With(kRadiator, {"--volts", "20", "--room", "40:6"}), "with --room 40:6 --volts 20\n"},
    };
    for (const Case& c : kCases) {
        const Outcome o = Tarvek(dir, c.args);
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.out.find("\nbuild "), std::string::npos) << o.out;
        EXPECT_EQ(o.out.find("\nchain "), std::string::npos) << o.out;
        EXPECT_EQ(o.out.find("with --"), std::string(c.told).empty() ? std::string::npos : o.out.rfind("with --"));
        if (*c.told) {
            EXPECT_TRUE(o.out.ends_with(c.told)) << o.out;
        }
    }
}

// Every key of every designer's JSON has its words in the results'
// labels, for that designer; /api/options serves them.
TEST_F(ModelChain, EveryResultKeyIsLabelled) {
    using namespace tvk::service;
    const Args rated = {"--xlin", "5", "--le", "0.8", "--highpass", "butterworth:2:20", "--drivers", "2"};
    struct Case {
        ResultBox box;
        Args args;
    };
    const Case kCases[] = {
        {kClosedBox, With({"closed", "3", "--pmax", "100", "--flm", "30", "--vb", "40"}, rated)},
        {kReflexBox, With({"reflex", "3", "--pmax", "100", "--flm", "30", "--align", "B4"}, rated)},
        {kBandPassBox, With({"bandpass", "3", "--pmax", "100", "--flm", "30", "--order", "6", "--vr", "20", "--vf",
                             "10", "--fbr", "40", "--fbf", "80", "--dt", "80"},
                            rated)},
        {kBandPassBox, With({"bandpass", "3", "--pmax", "100", "--flm", "30", "--gain", "3", "--dt", "80"}, rated)},
        {kRadiatorBox, With(kRadiator, With(rated, {"--pmax", "100", "--xmax-pr", "10"}))},
        {kRadiatorBox, With({"radiator", "3", "--pmax", "100", "--flm", "30", "--align", "QB3", "--sp", "300",
                             "--mmp", "60", "--cmp", "0.3"},
                            rated)},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.args.front());
        const Json d = Run(c.args);
        ASSERT_FALSE(d.empty());
        for (const auto& [key, value] : d.items()) {
            const ResultLabel* label = ResultLabelOf(c.box, key);
            ASSERT_NE(label, nullptr) << key;
            EXPECT_FALSE(label->words.empty()) << key;
        }
    }
    const Json results = Json::parse(DesignOptionsJson())["results"];
    const auto row = [&](const std::string& name, const std::string& box) {
        for (const Json& r : results)
            if (r["name"] == name && r["when"] == "" &&
                std::find(r["boxes"].begin(), r["boxes"].end(), box) != r["boxes"].end())
                return r;
        return Json();
    };
    EXPECT_EQ(row("PMAX", "radiator"),
              (Json{{"name", "PMAX"}, {"unit", "W"}, {"words", "installed power into 8 ohm"},
                    {"boxes", {"closed", "reflex", "bandpass", "radiator"}}, {"when", ""}}));
    EXPECT_EQ(row("FB", "radiator")["words"], "tuning: the impedance's lowest point between its two peaks");
    EXPECT_EQ(row("VP_MAX_REAR_F", "bandpass")["unit"], "Hz");
}

// A note lays the unit out in a column six wide before the words.
TEST(ResultNotes, UnitInItsColumnThenTheWords) {
    using namespace tvk::service;
    struct Case {
        ResultBox box;
        const char *name, *when, *note;
    };
    const Case kCases[] = {
        {kClosedBox, "PMAX", "", "W     installed power into 8 ohm"},
        {kRadiatorBox, "CMP", "", "mm/N  each radiator's compliance"},
        {kReflexBox, "QL", "", "      box losses"},
        {kReflexBox, "LT", "no-port", "mm    port length: IRR., too short to build (DT small, FB or VB high)"},
        {kReflexBox, "VP_NOISE", "", "      above 17 m/s: the port may be heard"},
        {kClosedBox, "XMAX", "no-excursion", "mm    largest cone excursion"},  // no such case: the ordinary words
        {kClosedBox, "NOT_A_KEY", "", ""},
    };
    for (const Case& c : kCases) EXPECT_EQ(ResultNote(c.box, c.name, c.when), c.note) << c.name;
    EXPECT_EQ(SidedName("VP_MAX_F", "REAR"), "VP_MAX_REAR_F");
    EXPECT_EQ(SidedName("LT_MODEL", "FRONT"), "LT_MODEL_FRONT");
}

// tarvek closed's range shows the columns --columns names, as a reflex
// range does; a column no step has is bad usage.
TEST_F(ModelChain, ClosedRangeTakesItsColumns) {
    const Args range = {"closed", "3", "--pmax", "100", "--flm", "30", "--vb", "20:40:10"};
    Outcome o = Tarvek(dir, With(range, {"--columns", "fc,qtc,f3_curve,box_outer"}));
    ASSERT_EQ(o.status, 0) << o.err;
    std::istringstream lines(o.out);
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    ASSERT_EQ(rows.size(), 5u) << o.out;
    EXPECT_EQ(rows[1].substr(0, rows[1].find_last_not_of(' ') + 1), "VB  FC     QTC    F3_CURVE  BOX_OUTER");
    EXPECT_TRUE(rows[2].starts_with("20  60.48  0.689  ")) << rows[2];
    o = Tarvek(dir, With(range, {"--columns", "VB,NOPE"}));
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("--columns: no design of the range has NOPE"), std::string::npos) << o.err;
    o = Tarvek(dir, {"closed", "3", "--pmax", "100", "--flm", "30", "--fc", "30:50:10", "--columns", "QTC"});
    EXPECT_EQ(o.status, 1) << o.err;
    EXPECT_NE(o.out.find("30  -      cannot be computed: --fc:"), std::string::npos) << o.out;
}

}  // namespace
}  // namespace tvk::cli::test
