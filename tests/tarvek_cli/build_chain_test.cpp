// Several drivers, real ports and the signal before the driver on tarvek
// closed and reflex: the array against the one driver it equals, the
// drive by voltage, the filters and the room on the curves, the ports'
// lengths and pipe resonance, the design kept and drawn again with its
// chain, and the refusals of the new inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

#include "service/design_options.h"
#include "tests/tarvek_cli/design_fixture.h"

namespace tvk::cli::test {
namespace {

using Args = std::vector<std::string>;

// The base is taken by value, so shared lists such as kClosed stay as they are. It stays in front
// of what is added, so the command remains element 0 and the driver's code element 1, which the
// array test relies on.
Args With(Args base, const Args& more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

// Finds the first place where the key stands in quotes, at whatever depth. The quotes keep F3 from
// matching F3_CURVE, and FB from matching a longer name that ends in it. A key that is not there
// gives NaN, which fails an EXPECT_NEAR; a value that is not a number, such as a string, gives 0.
double NumberOf(const std::string& json, const std::string& key) {
    const std::string at = "\"" + key + "\": ";
    const size_t p = json.find(at);
    if (p == std::string::npos) return std::nan("");
    return std::strtod(json.c_str() + p + at.size(), nullptr);
}

// The text of a key's value up to the next member at its depth.
std::string ValueOf(const std::string& json, const std::string& key) {
    const std::string at = "\"" + key + "\": ";
    const size_t p = json.find(at);
    if (p == std::string::npos) return "";
    size_t end = p + at.size();
    // The depth counts the brackets opened inside the value, so a comma within a list does not end
    // it. In [35, 5.8], "X" the comma after 35 is at depth 1 and is passed over. Quotes are not
    // followed: a comma or bracket inside a string counts like any other, so ask only for values
    // whose strings hold none.
    for (int depth = 0; end < json.size(); ++end) {
        const char c = json[end];
        if (c == '[' || c == '{') ++depth;
        if (c == ']' || c == '}') --depth;
        // A plain value ends before the comma, or before the brace that closes the object around
        // it: that brace takes the depth to -1, so false} gives false.
        if (depth <= 0 && (c == ',' || (c == '}' && depth < 0))) break;
        // The bracket that brings the depth back to 0 belongs to the value, so it is taken in
        // before the loop stops.
        if (depth == 0 && (c == ']' || c == '}')) {
            ++end;
            break;
        }
    }
    return json.substr(p + at.size(), end - p - at.size());
}

// The second number of a point [f, ohm]: its ohms.
double SecondOf(const std::string& point) { return std::strtod(point.c_str() + point.find(',') + 1, nullptr); }

// The rows of a --curves CSV file, each by its column's name.
std::vector<std::map<std::string, double>> CurveRows(const std::string& csv) {
    // The first line gives the column names, and the cells are matched to them by position. An
    // empty cell between commas becomes NaN. The rows are plain maps: reading a column by a name
    // the file lacks adds it with the value 0, so a misspelt name does not fail by itself.
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);
    std::vector<std::string> names;
    std::istringstream header(line);
    for (std::string name; std::getline(header, name, ',');) names.push_back(name);
    std::vector<std::map<std::string, double>> rows;
    while (std::getline(in, line)) {
        std::istringstream cells(line);
        std::map<std::string, double> row;
        size_t i = 0;
        // Cells beyond the last named column are ignored; without the bound, names[i] would run
        // past its end.
        for (std::string cell; std::getline(cells, cell, ',') && i < names.size(); ++i)
            row[names[i]] = cell.empty() ? std::nan("") : std::stod(cell);
        rows.push_back(row);
    }
    return rows;
}

class BuildAndChain : public ::testing::Test {
protected:
    void SetUp() override {
        MemoryRecordFile unused;
        SampleArchive(dir, unused);
    }
    Outcome Run(const Args& args) { return Tarvek(dir, args); }
    std::string Json(const Args& args) {
        // A value-returning function cannot use ASSERT, so a failed run is noted here and the test
        // goes on with whatever was printed. The number lookups then mostly give NaN, and more
        // failures may follow from this first one.
        const Outcome o = Run(With(args, {"--json"}));
        EXPECT_EQ(o.status, 0) << o.err;
        return o.out;
    }
    // The file is read back before this returns, so a name can serve again for the next run, as
    // f.csv does for each filter order.
    std::vector<std::map<std::string, double>> Curves(const Args& args, const std::string& name) {
        const Outcome o = Run(With(args, {"--curves", dir / name}));
        EXPECT_EQ(o.status, 0) << o.err;
        return CurveRows(testing::ReadFile(dir / name));
    }
    testing::TempDir dir;
};

// Neither list gives the amplifier's power or voltage: a test adds --pmax or --volts, since having
// neither is refused, and so is having both.
const Args kClosed = {"closed", "3", "--flm", "30", "--fc", "60", "--xlin", "6"};
const Args kReflex = {"reflex", "3", "--flm", "30", "--align", "B4", "--xlin", "6"};

// Driver 3 (DE 168, RE 5.8, MS 33, VAS 51.43, the rest as stored) with
// one value made what an array of it is as one driver.
struct Equivalent {
    const char* label;
    Args build;
    // Factors, not values. The cone area adds up over the drivers side by side, so the diameter DE
    // goes as the square root of their number. VAS goes as area squared times compliance: two in
    // parallel have 2 x 2 / 2 = 2 times the VAS, while an isobaric pair has one cone's area and
    // half the compliance, so 0.5. Two such pairs give 4 / 4 = 1.
    double de, re, ms, vas;  // times driver 3's
};

TEST_F(BuildAndChain, AnArrayIsDesignedAndAnalysedAsTheOneDriverItEquals) {
    const Equivalent kCases[] = {
        {"2 parallel", {"--drivers", "2"}, std::sqrt(2.0), 0.5, 2, 2},
        {"3 series", {"--drivers", "3", "--wiring", "series"}, std::sqrt(3.0), 3, 3, 3},
        {"isobaric pair", {"--isobaric"}, 1, 0.5, 2, 0.5},
        {"2 isobaric pairs", {"--drivers", "2", "--isobaric"}, std::sqrt(2.0), 0.25, 4, 1},
    };
    for (const Equivalent& c : kCases) {
        SCOPED_TRACE(c.label);
        // The same values typed as one driver under code 9: FS, QTS, QMS and
        // QES as driver 3's, BL and the level derived from them.
        const std::string csv = "code,model,DE,FS,RE,QMS,MS,QES,VAS\n9,EQUIVALENT," + std::to_string(168 * c.de) +
                                ",32," + std::to_string(5.8 * c.re) + ",4.1," + std::to_string(33 * c.ms) + ",0.4," +
                                std::to_string(51.433025 * c.vas) + "\n";
        testing::WriteFile(dir / "eq.csv", csv);
        // The cases share one archive, and each stores its equivalent under code 9, so from the
        // second case on the import has to replace the driver of the case before.
        ASSERT_EQ(Run({"import", dir / "eq.csv", "--replace"}).status, 0);
        for (const Args& base : {With(kClosed, {"--pmax", "50"}), With(kReflex, {"--pmax", "50"})}) {
            SCOPED_TRACE(base[0]);
            Args one = base;
            one[1] = "9";
            // The reference goes through the model too, by a chain that changes nothing.
            const std::string array = Json(With(base, c.build)), alone = Json(With(one, {"--room", "1:1"}));
            // One list serves both boxes. A key is skipped only when the single driver's design
            // lacks it; if the array's alone lacks it, its NaN fails the comparison.
            for (const char* key : {"VB", "FC", "FB", "QTC", "SPLA", "XMAX", "F3_CURVE", "GD_PEAK", "P_XLIN", "VP_MAX",
                                    "P_REAL", "SPL_AT_VOLTS"}) {
                const double a = NumberOf(array, key), b = NumberOf(alone, key);
                if (std::isnan(b)) continue;  // a key the box does not have
                EXPECT_NEAR(a, b, 2e-4 * std::abs(b)) << key;
            }
            // SecondOf reads the number after the first comma. For Z_PEAKS, a list of points, that
            // is the height of the first peak only. A missing key would read as 0 on both sides
            // and pass.
            EXPECT_NEAR(SecondOf(ValueOf(array, "Z_MIN")), SecondOf(ValueOf(alone, "Z_MIN")), 1e-3);
            EXPECT_NEAR(SecondOf(ValueOf(array, "Z_PEAKS")), SecondOf(ValueOf(alone, "Z_PEAKS")), 1e-3);
        }
    }
}

TEST_F(BuildAndChain, TheArraysImpedanceFollowsItsWiring) {
    struct Case {
        Args build;
        double re;  // the impedance's lowest point, without LE the coils' RE
    };
    // With 5.8 ohm a coil: two in parallel 2.9, two in series 11.6, four in parallel 1.45. An
    // isobaric pair without --wiring is in parallel too. The first case is one driver, with a room
    // that adds nothing, to bring in the model.
    const Case kCases[] = {
        {{"--room", "1:1"}, 5.8}, {{"--drivers", "2"}, 2.9}, {{"--drivers", "2", "--wiring", "series"}, 11.6},
        {{"--isobaric"}, 2.9},   {{"--drivers", "4"}, 1.45},
    };
    for (const Case& c : kCases) {
        const std::string json = Json(With(With(kClosed, {"--pmax", "50"}), c.build));
        EXPECT_NEAR(SecondOf(ValueOf(json, "Z_MIN")), c.re, 1e-3 * c.re) << c.build[0];
    }
}

TEST_F(BuildAndChain, TheAmplifiersVoltageInPlaceOfItsPower) {
    // 2.83 V is the level's own rating: the pass band at SPLA.
    auto rated = Curves(With(kClosed, {"--volts", "2.83"}), "v.csv");
    const std::string json = Json(With(kClosed, {"--volts", "2.83"}));
    // The last row is the top of the band, where the closed box has all but reached its flat
    // level; the 0.02 dB leaves room for what is still missing there.
    EXPECT_NEAR(rated.back()["spl_db"], NumberOf(json, "SPLA"), 0.02);
    EXPECT_NEAR(NumberOf(json, "SPL_AT_VOLTS"), NumberOf(json, "SPLA"), 1e-9);
    // Driver 5 is a 4 ohm driver: 20 V puts 100 W into its 4 ohm, --pmax
    // 100 the 28.28 V of 100 W into 8 ohm, 3 dB more and sqrt(2) the excursion.
    const Args sub = {"closed", "5", "--flm", "20", "--vb", "150"};
    auto by_volts = Curves(With(sub, {"--volts", "20"}), "a.csv");
    auto by_power = Curves(With(sub, {"--pmax", "100", "--room", "1:1"}), "b.csv");
    ASSERT_EQ(by_volts.size(), by_power.size());
    // Both runs cover the same frequencies, so rows of equal index can be compared. sqrt(100 x 8)
    // is 28.28 V, and against 20 V that is a factor of 1.4142, or 3.0103 dB, at any frequency.
    for (size_t i = 0; i < by_volts.size(); i += 40) {
        EXPECT_NEAR(by_power[i]["spl_db"] - by_volts[i]["spl_db"], 20 * std::log10(std::sqrt(800.0) / 20), 1e-4);
        EXPECT_NEAR(by_power[i]["excursion_mm"] / by_volts[i]["excursion_mm"], std::sqrt(2.0), 1e-4);
    }
    const std::string volts = Json(With(sub, {"--volts", "20"}));
    EXPECT_NEAR(NumberOf(volts, "VOLTS"), 20, 1e-12);
    EXPECT_NEAR(NumberOf(volts, "PMAX"), 50, 1e-4);  // what the panel designs for: 400 / 8 W
    EXPECT_NEAR(NumberOf(volts, "P_REAL"), 400 / 3.4, 0.5);  // into RE at the band's top
}

TEST_F(BuildAndChain, AButterworthHighPassIsThreeDecibelsDownAtItsCorner) {
    // The band starts at the filter's corner, so the first row of each file is the corner itself
    // and no interpolation is needed.
    const Args sealed = With(kClosed, {"--pmax", "50", "--from", "40", "--to", "80"});
    auto plain = Curves(With(sealed, {"--room", "1:1"}), "plain.csv");
    for (const char* order : {"1", "2", "3", "4"}) {
        auto filtered = Curves(With(sealed, {"--highpass", std::string("butterworth:") + order + ":40"}), "f.csv");
        ASSERT_NEAR(filtered.front()["f"], 40, 1e-4);
        // A Butterworth filter of any order passes 1/sqrt(2) of the amplitude at its corner, and
        // 20 log10(0.7071) is -3.0103 dB.
        EXPECT_NEAR(filtered.front()["level_db"] - plain.front()["level_db"], -3.0103, 1e-3) << order;
        // The cone follows the filter: its excursion falls as the level does.
        const double fall = filtered.front()["level_db"] - plain.front()["level_db"];
        EXPECT_NEAR(filtered.front()["excursion_mm"] / plain.front()["excursion_mm"], std::pow(10, fall / 20), 1e-4);
    }
}

TEST_F(BuildAndChain, BelowTheHighPassTheConeMovesLessAndTheRoomMovesTheLevelAlone) {
    const Args box = With(kReflex, {"--pmax", "100", "--from", "15", "--to", "200"});
    auto plain = Curves(With(box, {"--room", "1:1"}), "p.csv");
    auto filtered = Curves(With(box, {"--highpass", "butterworth:4:30"}), "h.csv");
    auto in_room = Curves(With(box, {"--room", "60:10"}), "r.csv");
    // The three runs differ only in their chain and share --from and --to, so row i is the same
    // frequency in each.
    for (size_t i = 0; i < plain.size(); i += 12) {
        SCOPED_TRACE(plain[i]["f"]);
        const double fall = filtered[i]["level_db"] - plain[i]["level_db"];
        EXPECT_LE(fall, 1e-9);
        // Excursion and port speed are proportional to the drive, so the fall in dB turns straight
        // into their ratio: 3.01 dB down, at the 30 Hz corner, leaves 0.7071 of both.
        for (const char* cone : {"excursion_mm", "port_speed_ms"})
            EXPECT_NEAR(filtered[i][cone] / plain[i][cone], std::pow(10, fall / 20), 1e-4) << cone;
        // --room F:G raises the level by 12 dB per octave below F, up to G dB. With 60:10, 15 Hz
        // would gain 24 dB and is held to 10, 40 Hz gains 7.02, and 120 Hz comes out at -12, which
        // the max below turns into 0. By the same rule 1:1 adds nothing above 1 Hz, which is why
        // the plain runs use it.
        const double gain = std::min(10.0, 12 * std::log2(60 / plain[i]["f"]));
        EXPECT_NEAR(in_room[i]["level_db"] - plain[i]["level_db"], std::max(gain, 0.0), 1e-4);
        EXPECT_NEAR(in_room[i]["spl_db"] - plain[i]["spl_db"], std::max(gain, 0.0), 1e-4);
        EXPECT_NEAR(in_room[i]["max_spl_db"] - plain[i]["max_spl_db"], std::max(gain, 0.0), 1e-4);
        for (const char* cone : {"excursion_mm", "port_speed_ms", "group_delay_ms"})
            EXPECT_NEAR(in_room[i][cone], plain[i][cone], 1e-4) << cone;
    }
    const std::string plain_json = Json(With(box, {"--room", "1:1"}));
    const std::string room_json = Json(With(box, {"--room", "60:10"}));
    const std::string filtered_json = Json(With(box, {"--highpass", "butterworth:4:30"}));
    // Compared exactly, as the room must not enter the cone's or the port's motion at all. The
    // high-pass does: it takes drive away at the low end, so more power is needed to reach XLIN
    // and the air in the port is slower.
    EXPECT_EQ(NumberOf(room_json, "P_XLIN"), NumberOf(plain_json, "P_XLIN"));
    EXPECT_EQ(NumberOf(room_json, "VP_MAX"), NumberOf(plain_json, "VP_MAX"));
    EXPECT_GT(NumberOf(filtered_json, "P_XLIN"), NumberOf(plain_json, "P_XLIN"));
    EXPECT_LT(NumberOf(filtered_json, "VP_MAX"), NumberOf(plain_json, "VP_MAX"));
    // The panel's values are the 1986 procedure's, whatever the chain.
    for (const char* key : {"VB", "FB", "F3", "LT", "XMAX", "SPLA"})
        EXPECT_EQ(NumberOf(filtered_json, key), NumberOf(plain_json, key)) << key;
}

TEST_F(BuildAndChain, ThePortsLengthAndPipeResonanceFromTheirRealEnds) {
    // A box set by hand at 40 l and 35 Hz.  Worked out apart, with c =
    // 344 m/s: Leff = N S c^2 / ((2 pi FB)^2 VB), the pipe's resonance
    // c / (2 Leff), the length Leff less 0.85 r flanged and 0.61 r free.
    struct Case {
        Args ports;
        double resonance_hz, lt_model_mm;
        bool low;
    };
    // First case: S = 5026.5 mm2 gives Leff = 307.49 mm and 344 / (2 x 0.30749) = 559.37 Hz.
    // "flanged" means one flanged end and one free, so the length is 307.49 - 1.46 x 40 = 249.09
    // mm; "free" takes off 1.22 r and "both-flanged" 1.70 r. Without --end the result is that of
    // "flanged". With two ports the area doubles but r stays that of one; a slot's r is that of
    // the circle of equal area, 43.70 mm for 200x30.
    const Case kCases[] = {
        {{"--dt", "80", "--end", "flanged"}, 559.367878, 249.0899, false},
        {{"--dt", "80", "--end", "free"}, 559.367878, 258.6899, false},
        {{"--dt", "80", "--end", "both-flanged"}, 559.367878, 239.4899, false},
        {{"--dt", "60", "--ports", "2"}, 497.215892, 302.1262, false},
        {{"--slot", "200x30"}, 468.614938, 303.2343, false},
        {{"--slot", "200x30", "--end", "free"}, 468.614938, 313.7227, false},
        {{"--slot", "300x100"}, 93.722988, 1692.5235, true},
    };
    const Args box = {"reflex", "3", "--pmax", "100", "--flm", "30", "--vb", "40", "--fb", "35", "--ql", "7"};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.ports.back());
        const Outcome o = Run(With(With(box, c.ports), {"--json"}));
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_NEAR(NumberOf(o.out, "PORT_RESONANCE"), c.resonance_hz, 1e-3);
        EXPECT_NEAR(NumberOf(o.out, "LT_MODEL"), c.lt_model_mm, 1e-2);
        EXPECT_EQ(ValueOf(o.out, "PORT_RESONANCE_LOW"), c.low ? "true" : "false");
        // The warning goes to stderr while the status stays 0. The limit here is 4 x 35 = 140 Hz,
        // and only the 300x100 slot, at 93.7 Hz, falls below it.
        EXPECT_EQ(o.err.find("below 4 x FB") != std::string::npos, c.low) << o.err;
    }
}

TEST_F(BuildAndChain, TheJsonRepeatsTheBuildAndTheChainAsGiven) {
    const std::string json = Json(With(kReflex, {"--volts", "20", "--drivers", "2", "--wiring", "series", "--slot",
                                                 "200x50", "--peq", "60:2:-3", "--highpass", "bessel:3:20", "--peq",
                                                 "120:4:2", "--linkwitz", "45:0.9:25:0.707"}));
    // The chain comes out in an order of its own, not the command line's: --volts was typed first
    // and stands last. The two --peq, typed apart, are gathered in one list that keeps their
    // order.
    EXPECT_EQ(ValueOf(json, "build"), R"({"drivers": 2, "wiring": "series", "slot": "200x50"})");
    EXPECT_EQ(ValueOf(json, "chain"), R"({"highpass": "bessel:3:20", "linkwitz": "45:0.9:25:0.707", )"
                                      R"("peq": ["60:2:-3", "120:4:2"], "volts": 20})");
}

TEST_F(BuildAndChain, ASavedDesignKeepsItsChainForThePlot) {
    const Args sub = {"closed", "4", "--pmax", "100", "--flm", "20", "--vb", "40"};
    ASSERT_EQ(Run(With(sub, {"--save", dir / "plain.json"})).status, 0);
    const Args transformed = With(sub, {"--linkwitz", "45:0.6:25:0.707", "--peq", "80:2:-2", "--peq", "160:3:1"});
    const Outcome saved = Run(With(transformed, {"--save", dir / "lt.json"}));
    ASSERT_EQ(saved.status, 0) << saved.err;
    const std::string text = testing::ReadFile(dir / "lt.json");
    // The filters have to be in the file as typed, because the plot below is given nothing but the
    // file to make the design from.
    EXPECT_NE(text.find(R"("linkwitz": "45:0.6:25:0.707")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("peq": ["80:2:-2", "160:3:1"])"), std::string::npos) << text;
    // Made again by the plot, the design is the same as typed: its curves
    // drawn carry the transform (the legend names it).
    const Outcome plot = Run({"plot", dir / "plain.json", dir / "lt.json", "--plot", dir / "both.svg"});
    ASSERT_EQ(plot.status, 0) << plot.err;
    const std::string svg = testing::ReadFile(dir / "both.svg");
    EXPECT_NE(svg.find("--linkwitz 45:0.6:25:0.707 --peq 80:2:-2 --peq 160:3:1"), std::string::npos);
    const Outcome again = Run({"plot", dir / "lt.json", "--plot", dir / "one.svg"});
    ASSERT_EQ(again.status, 0);
    const Outcome direct = Run(With(transformed, {"--plot", dir / "direct.svg"}));
    ASSERT_EQ(direct.status, 0);
    // The comparison starts at the first path and is exact from there to the end. If a file had no
    // path, substr would throw and the test would fail instead of comparing nothing.
    const std::string one = testing::ReadFile(dir / "one.svg"), made = testing::ReadFile(dir / "direct.svg");
    // The same curves: the paths of the two files agree but for the legend's file name.
    EXPECT_EQ(one.substr(one.find("<path")), made.substr(made.find("<path"))) ;
}

TEST_F(BuildAndChain, BadBuildsAndChainsAreRefusedNamingTheInputAndNothingIsWritten) {
    struct Case {
        Args args;
        // 1 for a value that breaks its rule, and for --volts beside --pmax; 2 when both of these
        // are missing, when --ports is given to the closed box, and for --slot beside --dt.
        int status;
        std::string said;
    };
    // Left without --pmax so that it can serve bare as the case of the missing power. The other
    // closed cases add --pmax 50, so that the input under test is the only thing to refuse.
    const Args closed = {"closed", "3", "--flm", "30", "--vb", "40"};
    const Args reflex = {"reflex", "3", "--pmax", "100", "--flm", "30", "--align", "B4"};
    const Case kCases[] = {
        {With(closed, {"--pmax", "50", "--highpass", "butterworth:0:20"}), 1, "--highpass: the order"},
        {With(closed, {"--pmax", "50", "--highpass", "butterworth:5:20"}), 1, "--highpass: the order"},
        {With(closed, {"--pmax", "50", "--highpass", "linkwitz-riley:3:20"}), 1, "--highpass"},
        {With(closed, {"--pmax", "50", "--highpass", "butterworth:2:0"}), 1, "--highpass: the corner frequency"},
        {With(closed, {"--pmax", "50", "--highpass", "chebyshev:2:20"}), 1, "unknown filter type \"chebyshev\""},
        {With(closed, {"--pmax", "50", "--linkwitz", "45:0:25:0.7"}), 1, "--linkwitz: the quality factor"},
        {With(closed, {"--pmax", "50", "--peq", "60:-1:3"}), 1, "--peq: the quality factor"},
        {With(closed, {"--pmax", "50", "--peq", "60:2:25"}), 1, "--peq: the gain DB must be from -24 to 24 dB"},
        {With(closed, {"--pmax", "50", "--room", "30:30"}), 1, "--room"},
        {With(closed, {"--pmax", "50", "--volts", "0"}), 1, "--volts"},
        {With(closed, {"--pmax", "50", "--volts", "20"}), 1, "give either --volts or --pmax, not both"},
        {closed, 2, "give the amplifier's power (--pmax W into 8 ohm) or its voltage (--volts V)"},
        {With(closed, {"--pmax", "50", "--drivers", "0"}), 1, "--drivers"},
        {With(closed, {"--pmax", "50", "--drivers", "17"}), 1, "--drivers"},
        {With(closed, {"--pmax", "50", "--wiring", "star"}), 1, "--wiring: expected parallel|series"},
        {With(closed, {"--pmax", "50", "--ports", "2"}), 2, "--ports"},
        {With(reflex, {"--ports", "0"}), 1, "--ports"},
        {With(reflex, {"--end", "open"}), 1, "--end"},
        {With(reflex, {"--slot", "200"}), 1, "--slot"},
        {With(reflex, {"--slot", "200x50", "--dt", "50"}), 2, "--slot"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.args.back());
        // The cases share this one name, which works because none of them may create it. A file
        // left by one case would make the later ones fail too.
        const std::filesystem::path saved = dir / "kept.json";
        const Outcome o = Run(With(c.args, {"--save", saved}));
        EXPECT_EQ(o.status, c.status) << o.err;
        EXPECT_NE(o.err.find(c.said), std::string::npos) << o.err;
        EXPECT_TRUE(o.out.empty()) << o.out;
        EXPECT_FALSE(std::filesystem::exists(saved));
    }
}

TEST_F(BuildAndChain, TheOptionTableHoldsTheBuildAndTheChainFromTheirForms) {
    // Maps each option's name to its bits of use, so that a test can ask both whether a command
    // has the option and how it is treated.
    const auto names = [](std::span<const service::DesignOption> table) {
        std::map<std::string, unsigned> uses;
        for (const service::DesignOption& o : table) uses[std::string(o.name)] = o.uses;
        return uses;
    };
    const auto closed = names(service::ClosedDesignOptions()), reflex = names(service::ReflexDesignOptions());
    for (const char* both : {"drivers", "wiring", "isobaric", "highpass", "linkwitz", "peq", "room", "volts"}) {
        // The count comes first because at() throws on a name that is not there.
        EXPECT_TRUE(closed.count(both) && (closed.at(both) & service::kSaved)) << both;
        EXPECT_TRUE(reflex.count(both)) << both;
    }
    for (const char* port : {"ports", "slot", "end"}) {
        // The closed box has no port, so its table lacks these three; the refusal of --ports on
        // closed above goes with that.
        EXPECT_FALSE(closed.count(port)) << port;
        EXPECT_TRUE(reflex.count(port)) << port;
    }
    EXPECT_TRUE(reflex.at("peq") & service::kRepeats);
    EXPECT_FALSE(reflex.at("highpass") & service::kRepeats);
    // This JSON has no space after its colons, unlike the designs' own, so NumberOf and ValueOf
    // would not find a key in it.
    EXPECT_NE(service::DesignOptionsJson().find(R"("name":"peq")"), std::string::npos);
}

}  // namespace
}  // namespace tvk::cli::test
