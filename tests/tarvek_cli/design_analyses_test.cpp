// The analyses beyond the panels in tarvek closed and reflex: which keys a
// design has with and without the rated data, where the rated data come
// from, the limits they are compared with, the box's outside, the curves
// tabulated, and the refusals of the new inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <sstream>

#include "tests/tarvek_cli/design_fixture.h"

namespace tvk::cli::test {
namespace {

const std::vector<std::string> kClosed = {"closed", "1", "--pmax", "50", "--flm", "25", "--vb", "20"};
const std::vector<std::string> kReflex = {"reflex", "3", "--pmax", "100", "--flm", "25", "--align", "B4"};

std::vector<std::string> With(std::vector<std::string> base, const std::vector<std::string>& more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

bool Has(const std::string& json, const std::string& key) { return json.find("\"" + key + "\": ") != std::string::npos; }

// The JSON text of a key's value up to the next member.
std::string ValueOf(const std::string& json, const std::string& key) {
    const std::string at = "\"" + key + "\": ";
    const size_t p = json.find(at);
    if (p == std::string::npos) return "";
    const size_t begin = p + at.size();
    size_t end = begin;
    for (int depth = 0; end < json.size(); ++end) {
        const char c = json[end];
        if (c == '[') ++depth;
        if (c == ']') --depth;
        if (depth == 0 && (c == ',' || c == '}')) break;
    }
    return json.substr(begin, end - begin);
}

float NumberOf(const std::string& json, const std::string& key) { return std::bit_cast<float>(JsonBits(json, key)); }

class DesignAnalyses : public ::testing::Test {
protected:
    void SetUp() override {
        MemoryRecordFile unused;
        SampleArchive(dir, unused);
    }
    Outcome Run(const std::vector<std::string>& args) { return Tarvek(dir, args); }
    testing::TempDir dir;
};

TEST_F(DesignAnalyses, KeysPresentAndAbsent) {
    const std::vector<std::string> kEvery = {"F3_CURVE", "GD_AT_F3", "GD_PEAK", "GD_PEAK_F", "Z_PEAKS", "Z_MIN",
                                             "BOX_INNER", "BOX_OUTER", "DRIVER_FITS"};
    const std::vector<std::string> kRated = {"P_XLIN", "XLIN_EXCEEDED"};
    const std::vector<std::string> kPort = {"VP_MAX",   "VP_MAX_F", "VP_NOISE",     "PORT_FITS",
                                            "DT_QUIET", "LT_QUIET", "DT_QUIET_FITS"};
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> present, absent;
    };
    const Case kCases[] = {
        {kClosed, {"F3F_CURVE"}, {"P_XLIN", "XLIN_EXCEEDED", "VP_MAX", "VP_MAX_F", "VP_NOISE", "PORT_FITS"}},
        {With(kClosed, {"--xlin", "4"}), {"F3F_CURVE", "P_XLIN", "XLIN_EXCEEDED"}, kPort},
        {With(kClosed, {"--pe", "40", "--le", "0.5"}), {"F3F_CURVE"}, kRated},
        {kReflex, kPort, {"F3F_CURVE", "P_XLIN", "XLIN_EXCEEDED"}},
        {With(kReflex, {"--xlin", "8"}), {"VP_MAX", "PORT_FITS", "P_XLIN", "XLIN_EXCEEDED"}, {"F3F_CURVE"}},
    };
    for (const Case& c : kCases) {
        std::string trace;
        for (const std::string& a : c.args) trace += a + " ";
        SCOPED_TRACE(trace);
        const Outcome o = Run(With(c.args, {"--json"}));
        ASSERT_EQ(o.status, 0) << o.err;
        for (const std::string& key : kEvery) EXPECT_TRUE(Has(o.out, key)) << key;
        for (const std::string& key : c.present) EXPECT_TRUE(Has(o.out, key)) << key;
        for (const std::string& key : c.absent) EXPECT_FALSE(Has(o.out, key)) << key;
        EXPECT_FALSE(Has(o.out, "F3_CROSSINGS"));  // one -3 dB crossing
        EXPECT_EQ(o.out.find("null"), std::string::npos) << o.out;
        // The listing names the same values after the panel's.
        const Outcome text = Run(c.args);
        ASSERT_EQ(text.status, 0) << text.err;
        for (const std::string& key : c.present) EXPECT_NE(text.out.find("\n" + key + " "), std::string::npos) << key;
        for (const std::string& key : c.absent) EXPECT_EQ(text.out.find("\n" + key + " "), std::string::npos) << key;
    }
}

// XLIN_EXCEEDED and P_XLIN come from the same excursion curve: the cone
// beyond XLIN at PMAX is P_XLIN below PMAX.  From FLM 25 Hz the closed
// box's curve peaks where the panel's XMAX lies, so P_XLIN is
// PMAX (XLIN / XMAX)^2 with the panel's XMAX; from FLM 12 Hz the reflex
// box's cone moves more below 20 Hz than the panel's XMAX (13.8 mm, its
// search from 20 Hz), and an XLIN of 16 mm is exceeded.
TEST_F(DesignAnalyses, TheRatedExcursionAgainstTheExcursionCurve) {
    const Outcome panel = Run(With(kClosed, {"--json"}));
    const float XMAX = NumberOf(panel.out, "XMAX");
    ASSERT_TRUE(std::isfinite(XMAX));
    struct Case {
        std::vector<std::string> design;
        double PMAX, xlin;
    };
    const std::vector<std::string> kLowFlm = {"reflex", "5", "--pmax", "100", "--flm", "12", "--align", "B4"};
    const Case kCases[] = {
        {kClosed, 50, 0.5 * double(XMAX)}, {kClosed, 50, 0.999 * double(XMAX)}, {kClosed, 50, 1.001 * double(XMAX)},
        {kClosed, 50, 2 * double(XMAX)},   {kLowFlm, 100, 8},                    {kLowFlm, 100, 16},
        {kLowFlm, 100, 40},
    };
    for (const Case& c : kCases) {
        std::ostringstream typed;
        typed.precision(9);
        typed << c.xlin;
        SCOPED_TRACE(c.design[0] + " XLIN " + typed.str());
        const Outcome o = Run(With(c.design, {"--xlin", typed.str(), "--json"}));
        ASSERT_EQ(o.status, 0) << o.err;
        const float P_XLIN = NumberOf(o.out, "P_XLIN");
        EXPECT_EQ(ValueOf(o.out, "XLIN_EXCEEDED"), double(P_XLIN) < c.PMAX ? "true" : "false");
        if (c.design == kClosed) {
            const double ratio = c.xlin / double(XMAX);
            EXPECT_NEAR(double(P_XLIN), 50 * ratio * ratio, 1e-4 * 50 * 4);
        }
    }
    const Outcome low = Run(With(kLowFlm, {"--xlin", "16", "--json"}));
    EXPECT_GT(16, double(NumberOf(low.out, "XMAX")));
    EXPECT_EQ(ValueOf(low.out, "XLIN_EXCEEDED"), "true");
}

// With FLM beyond every curve there is no XMAX, no port speed and no
// excursion-limited power: the keys stay, null, and nothing is 0.
TEST_F(DesignAnalyses, NothingFromAnFlmBeyondTheCurves) {
    const Outcome o = Run({"reflex", "3", "--pmax", "100", "--flm", "2000", "--align", "B4", "--xlin", "5", "--json"});
    ASSERT_EQ(o.status, 0) << o.err;
    for (const char* key : {"XMAX", "VP_MAX", "VP_MAX_F", "VP_NOISE", "P_XLIN", "XLIN_EXCEEDED"})
        EXPECT_EQ(ValueOf(o.out, key), "null") << key;
    EXPECT_NE(ValueOf(o.out, "GD_PEAK"), "null");
}

// A box of 0.04 ml puts the resonance (36 kHz) beyond the band: the flat
// coil resistance below it, with its last digits' ripple, has no peak.
TEST_F(DesignAnalyses, NoImpedancePeakBeyondTheBand) {
    const Outcome o = Run({"closed", "3", "--pmax", "50", "--flm", "25", "--vb", "0.00004", "--json"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(ValueOf(o.out, "Z_PEAKS"), "[]");
    EXPECT_EQ(ValueOf(o.out, "Z_MIN"), "null");
}

// The side file gives the rated data of the driver it was written for;
// an option wins over it; an entry for another model is not used.
TEST_F(DesignAnalyses, RatedDataFromTheSideFileAndTheOptions) {
    const auto side = [&](const std::string& model) {
        testing::WriteFile(dir / "ARCHIVE.extra.json", "{\"3\": {\"model\": \"" + model + "\", \"XLIN\": 100}}");
    };
    side("ESEMPIO WOOFER 21");
    Outcome o = Run(With(kReflex, {"--json"}));
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(ValueOf(o.out, "XLIN_EXCEEDED"), "false");
    EXPECT_EQ(o.err, "");
    o = Run(With(kReflex, {"--xlin", "1", "--json"}));
    EXPECT_EQ(ValueOf(o.out, "XLIN_EXCEEDED"), "true");

    side("ANOTHER DRIVER");
    o = Run(With(kReflex, {"--json"}));
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_FALSE(Has(o.out, "P_XLIN"));
    EXPECT_NE(o.err.find("were written for ANOTHER DRIVER and are not used"), std::string::npos) << o.err;
}

// The inside holds VB, the driver and the port tube in the proportion
// asked; the outside adds two walls; a tube longer than the box does not fit.
TEST_F(DesignAnalyses, TheBoxsOutside) {
    const auto triple = [](const std::string& text) {
        std::array<double, 3> v{};
        std::sscanf(text.c_str(), "[%lf, %lf, %lf]", &v[0], &v[1], &v[2]);
        return v;
    };
    Outcome o = Run(With(kClosed, {"--ratio", "2:1:1", "--wall", "20", "--driver-volume", "2", "--json"}));
    ASSERT_EQ(o.status, 0) << o.err;
    const auto inner = triple(ValueOf(o.out, "BOX_INNER")), outer = triple(ValueOf(o.out, "BOX_OUTER"));
    EXPECT_NEAR(inner[0] * inner[1] * inner[2], 22e6, 22e6 * 1e-6);
    EXPECT_NEAR(inner[0], 2 * inner[1], 1e-3);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(outer[size_t(i)], inner[size_t(i)] + 40, 1e-3);

    // Set by hand, 5 l tuned to 25 Hz: a tube of several metres.
    o = Run({"reflex", "3", "--pmax", "100", "--flm", "25", "--vb", "5", "--fb", "25", "--ql", "7", "--json"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(ValueOf(o.out, "PORT_FITS"), "false");
    o = Run(With(kReflex, {"--json"}));
    EXPECT_EQ(ValueOf(o.out, "PORT_FITS"), "true");
    EXPECT_EQ(ValueOf(o.out, "DRIVER_FITS"), "true");

    // A box a thousand times as high as it is wide and deep, 25 mm across:
    // the tube (66 mm across) runs along the height easily but is wider
    // than the box, and the 168 mm cone is wider than the baffle.
    const std::vector<std::string> kTall = With(kReflex, {"--ratio", "1000:1:1", "--json"});
    for (const char* axis : {"H", "W", "D"}) {
        SCOPED_TRACE(axis);
        o = Run(With(kTall, {"--port-axis", axis}));
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(ValueOf(o.out, "PORT_FITS"), "false");
        EXPECT_EQ(ValueOf(o.out, "DRIVER_FITS"), "false");
    }
    // A flat box, 2:2:1, 540 x 540 x 270 mm: its tube of 80 x 255 mm fits
    // along the height, not along the depth.
    const std::vector<std::string> kFlat = {"reflex", "3", "--pmax", "100", "--flm", "25", "--vb", "75", "--fb", "25",
                                            "--ql", "7", "--dt", "80", "--ratio", "2:2:1", "--json"};
    o = Run(kFlat);
    EXPECT_EQ(ValueOf(o.out, "PORT_FITS"), "false");
    o = Run(With(kFlat, {"--port-axis", "H"}));
    EXPECT_EQ(ValueOf(o.out, "PORT_FITS"), "true");
}

// 48 rows an octave from --from, ending at --to itself, the columns the box
// has; the level at PMAX is the relative level raised by the same figure
// throughout.
TEST_F(DesignAnalyses, CurvesTabulated) {
    struct Case {
        std::vector<std::string> args;
        std::string file;
        std::vector<std::string> range;
        size_t rows;
        std::string header;
    };
    const std::string kCommon = "f,level_db,spl_db,excursion_mm,group_delay_ms,impedance_ohm,impedance_deg,phase_deg,radiator_excursion_mm";
    const Case kCases[] = {
        {kClosed, "c.csv", {}, 320, kCommon},
        {With(kClosed, {"--xlin", "4"}), "c.csv", {"--from", "20", "--to", "40"}, 49, kCommon + ",max_spl_db"},
        {kReflex, "r.CSV", {}, 320, kCommon + ",port_speed_ms"},
        {kReflex, "r.csv", {"--from", "20", "--to", "150"}, 141, kCommon + ",port_speed_ms"},
        {With(kReflex, {"--xlin", "6"}), "r.json", {"--from", "10", "--to", "20"}, 49,
         kCommon + ",port_speed_ms,max_spl_db"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.file + " " + std::to_string(c.rows));
        const Outcome o = Run(With(With(c.args, {"--curves", dir / c.file}), c.range));
        ASSERT_EQ(o.status, 0) << o.err;
        std::istringstream in(testing::ReadFile(dir / c.file));
        std::vector<std::vector<double>> rows;
        std::string line, header;
        const bool json = c.file.ends_with(".json");
        if (!json) std::getline(in, header);
        while (std::getline(in, line)) {
            if (json && line.find('{') == std::string::npos) continue;
            std::vector<double> cells;
            std::string names;
            for (size_t at = 0; at < line.size();) {
                if (json) {
                    const size_t key = line.find('"', at);
                    if (key == std::string::npos) break;
                    const size_t end = line.find('"', key + 1);
                    if (!names.empty()) names += ',';
                    names += line.substr(key + 1, end - key - 1);
                    at = line.find(": ", end) + 2;
                }
                size_t used = 0;
                cells.push_back(std::stod(line.substr(at), &used));
                at += used;
                at = line.find_first_not_of(", }", at);
                if (at == std::string::npos) break;
            }
            if (json) header = names;
            rows.push_back(cells);
        }
        EXPECT_EQ(header, c.header);
        ASSERT_EQ(rows.size(), c.rows);
        const double from = c.range.empty() ? 10 : std::stod(c.range[1]);
        const double to = c.range.empty() ? 1000 : std::stod(c.range[3]);
        EXPECT_NEAR(rows.front()[0], from, 1e-4);
        EXPECT_NEAR(rows[48][0], 2 * from, 1e-3);
        EXPECT_EQ(rows.back()[0], to);
        for (const auto& r : rows) EXPECT_NEAR(r[2] - r[1], rows.front()[2] - rows.front()[1], 1e-3);
    }
}

TEST_F(DesignAnalyses, RefusalsOfTheNewInputs) {
    struct Refusal {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const Refusal kRefusals[] = {
        {With(kClosed, {"--xlin", "0"}), 1, "--xlin: the rated linear excursion must be above 0 mm"},
        {With(kReflex, {"--pe", "-10"}), 1, "--pe: the rated power must be above 0 W"},
        {With(kReflex, {"--le", "0"}), 1, "--le: the voice-coil inductance must be above 0 mH"},
        {With(kClosed, {"--wall", "250"}), 1, "--wall: the wall thickness must lie from 0 to 200 mm"},
        {With(kClosed, {"--ratio", "1:0:1"}), 1, "--ratio: each part of H:W:D must be above 0"},
        {With(kReflex, {"--driver-volume", "-1"}), 1, "--driver-volume: the driver's volume may not be below 0"},
        {With(kClosed, {"--xlin", "six"}), 2, "--xlin: \"six\" is not a number"},
        {With(kClosed, {"--ratio", "1.6:1"}), 2, "--ratio: \"1.6:1\" is not H:W:D"},
        {With(kClosed, {"--ratio", "1:1:1:1"}), 2, "is not H:W:D"},
        {With(kClosed, {"--curves", dir / "c.txt"}), 2, "--curves: " + dir / "c.txt" + " must end in .csv or .json"},
        {With(kClosed, {"--save", dir / "c.csv"}), 2, "must end in .json"},
        {{"closed", "1", "--pmax", "50", "--flm", "25", "--vb", "10:20:5", "--curves", dir / "c.csv"}, 2,
         "--curves tabulates one design, not a range"},
        {{"closed", "1", "--pmax", "50", "--flm", "25", "--vb", "10:20:5", "--save", dir / "c.json"}, 2,
         "--save keeps one design, not a range"},
        {With(kClosed, {"--curves", dir / "ARCHIVE"}), 1, "is the archive"},
        {With(kReflex, {"--curves", dir / "r.csv", "--from", "0.5"}), 2, "--from and --to"},
        {With(kReflex, {"--port-axis", "X"}), 2, "--port-axis: \"X\" is none of H, W, D"},
    };
    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.message);
        const Outcome o = Run(r.args);
        EXPECT_EQ(o.status, r.status);
        EXPECT_NE(o.err.find(r.message), std::string::npos) << o.err;
        EXPECT_EQ(o.out, "");
    }
}

// The designs a hobbyist checked against a lumped-circuit model of his own:
// a 38 cm woofer (code 6: FS 18 Hz, QMS 4, QES 0.45, RE 3.3 ohm, DE 330 mm,
// MS 200 g) and a high-Q 13 cm driver (code 7: FS 45 Hz, QMS 6, QES 1.1,
// RE 6.4 ohm, DE 128 mm, MS 12 g), completed as the data-sheet entry does.
class HobbyistDesigns : public DesignAnalyses {
protected:
    void SetUp() override {
        DesignAnalyses::SetUp();
        testing::WriteFile(dir / "hobby.csv",
                           "code,model,DE,FS,QMS,QES,RE,MS\n6,WOOFER 38,330,18,4,0.45,3.3,200\n"
                           "7,HIGH Q 13,128,45,6,1.1,6.4,12\n");
        ASSERT_EQ(Run({"import", "--replace", "--derive=form", dir / "hobby.csv"}).status, 0);
    }

    // The columns of a curves file by name, one row a frequency.
    std::vector<std::map<std::string, double>> Curves(const std::vector<std::string>& design) {
        const Outcome o = Run(With(design, {"--curves", dir / "c.csv"}));
        EXPECT_EQ(o.status, 0) << o.err;
        std::istringstream in(testing::ReadFile(dir / "c.csv"));
        std::string line;
        std::getline(in, line);
        std::vector<std::string> names;
        for (std::istringstream head(line); std::getline(head, line, ',');) names.push_back(line);
        std::vector<std::map<std::string, double>> rows;
        while (std::getline(in, line)) {
            std::istringstream cells(line);
            std::map<std::string, double>& row = rows.emplace_back();
            for (const std::string& name : names) {
                std::string cell;
                std::getline(cells, cell, ',');
                row[name] = std::stod(cell);
            }
        }
        return rows;
    }

    const std::vector<std::string> kWoofer = {"reflex", "6",  "--pmax", "50",   "--flm",
                                              "15",     "--align", "B4", "--ql", "20"};
};

// The panel raises FLM to 20 Hz for its XMAX search; the analyses start at
// the 15 Hz typed, where the port blows at 22.9 m/s (16.9 m/s at 20 Hz) and
// the cone moves most below its tuning.
TEST_F(HobbyistDesigns, AnFlmBelowTwentyHertzStartsTheAnalyses) {
    const std::vector<std::string> design = With(kWoofer, {"--xlin", "5", "--from", "10", "--to", "100"});
    const Outcome o = Run(With(design, {"--json"}));
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(ValueOf(o.out, "FLM"), "20");  // the panel's
    EXPECT_EQ(ValueOf(o.out, "VP_MAX_F"), "15");
    EXPECT_NEAR(NumberOf(o.out, "VP_MAX"), 22.93, 0.01);
    EXPECT_EQ(ValueOf(o.out, "VP_NOISE"), "true");
    double fastest = 0, farthest = 0;
    for (const auto& row : Curves(design))
        if (row.at("f") >= 15) {
            fastest = std::max(fastest, row.at("port_speed_ms"));
            farthest = std::max(farthest, row.at("excursion_mm"));
        }
    EXPECT_GE(double(NumberOf(o.out, "VP_MAX")), fastest * (1 - 1e-6));
    // P_XLIN takes the cone to XLIN where it moves most from 15 Hz up.
    const double P_XLIN = NumberOf(o.out, "P_XLIN");
    EXPECT_LE(P_XLIN, 50 * (5 / farthest) * (5 / farthest) * (1 + 1e-6));
    EXPECT_GE(P_XLIN, 0.99 * 50 * (5 / farthest) * (5 / farthest));
}

// A C4 response that dips to -3.56 dB between 21.9 and 28.9 Hz: F3_CURVE
// is the upper end, where the level comes up to -3 dB for good, and the
// three crossings are told.
TEST_F(HobbyistDesigns, SeveralMinus3dBCrossingsGiveTheUpperOne) {
    const std::vector<std::string> design = {"reflex", "7", "--pmax", "50", "--flm", "36", "--ql", "5", "--align", "C4"};
    const Outcome o = Run(With(design, {"--json"}));
    ASSERT_EQ(o.status, 0) << o.err;
    const double F3 = NumberOf(o.out, "F3_CURVE");
    EXPECT_NEAR(F3, 28.88, 0.01);
    const std::string crossings = ValueOf(o.out, "F3_CROSSINGS");
    EXPECT_EQ(crossings.substr(0, 6), "[19.09") << crossings;
    EXPECT_NE(crossings.find(", 21.87"), std::string::npos) << crossings;
    EXPECT_NE(crossings.find(ValueOf(o.out, "F3_CURVE") + "]"), std::string::npos) << crossings;
    for (const auto& row : Curves(design)) {
        if (row.at("f") > 22 && row.at("f") < 28.8) {
            EXPECT_LT(row.at("level_db"), -3) << row.at("f");
        }
        if (row.at("f") > F3) {
            EXPECT_GE(row.at("level_db"), -3) << row.at("f");
        }
    }
}

// The largest group delay lies where the level is within 10 dB of the pass
// band, not at 10 Hz deep in the stop band where the delay only tends to
// its asymptote (a QB3 box and a closed box of low Q peaked there); the
// delay at F3_CURVE lies in that band too.
TEST_F(HobbyistDesigns, GroupDelayPeakWithinTenDecibelsOfThePassBand) {
    const std::vector<std::vector<std::string>> kDesigns = {
        {"reflex", "5", "--pmax", "100", "--flm", "25", "--align", "QB3"},
        {"closed", "1", "--pmax", "50", "--flm", "25", "--vb", "20"},
        {"reflex", "7", "--pmax", "50", "--flm", "36", "--ql", "5", "--align", "C4"},
        kWoofer,
    };
    for (const auto& design : kDesigns) {
        SCOPED_TRACE(design[0] + " " + design[1]);
        const Outcome o = Run(With(design, {"--json"}));
        ASSERT_EQ(o.status, 0) << o.err;
        const double peak = NumberOf(o.out, "GD_PEAK"), at = NumberOf(o.out, "GD_PEAK_F");
        EXPECT_GT(at, 10);
        EXPECT_LE(double(NumberOf(o.out, "GD_AT_F3")), peak * (1 + 1e-6));
        double nearest = 1e9, level_there = 0;
        for (const auto& row : Curves(design)) {
            if (row.at("level_db") >= -10) {
                EXPECT_LE(row.at("group_delay_ms"), peak * (1 + 1e-6)) << row.at("f");
            }
            if (std::abs(std::log(row.at("f") / at)) < nearest) {
                nearest = std::abs(std::log(row.at("f") / at));
                level_there = row.at("level_db");
            }
        }
        EXPECT_GE(level_there, -10.5);
    }
}

// A tube of 80 mm that the tuning makes -7 mm long cannot be built, but the
// response does not depend on its length: every analysis but the port's is
// given, the curves are tabulated without the port's column, and both
// boxes' group delays are drawn.
TEST_F(HobbyistDesigns, APortTooShortToBuildLeavesOnlyThePortsAnalysesOut) {
    const std::vector<std::string> design = {"reflex", "3", "--pmax", "100", "--flm", "25", "--vb", "100",
                                             "--fb", "50", "--ql", "7", "--dt", "80"};
    const Outcome o = Run(With(design, {"--json"}));
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(ValueOf(o.out, "LT"), "-7");
    for (const char* key : {"F3_CURVE", "GD_AT_F3", "GD_PEAK", "Z_PEAKS", "BOX_INNER", "DRIVER_FITS"})
        EXPECT_NE(ValueOf(o.out, key), "null") << key;
    for (const char* key : {"VP_MAX", "VP_MAX_F", "VP_NOISE", "PORT_FITS", "DT_QUIET"})
        EXPECT_EQ(ValueOf(o.out, key), "null") << key;
    // The listing says why.
    const std::string listed = Run(design).out;
    const size_t line = listed.find("\nVP_MAX ");
    ASSERT_NE(line, std::string::npos) << listed;
    EXPECT_NE(listed.substr(line, listed.find('\n', line + 1) - line).find("none: the port is too short to build (IRR)"),
              std::string::npos)
        << listed;
    const auto rows = Curves(design);
    ASSERT_FALSE(rows.empty());
    EXPECT_FALSE(rows.front().contains("port_speed_ms"));
    const Outcome plot = Run(With(design, {"--plot", dir / "gd.svg", "--graph", "group-delay"}));
    ASSERT_EQ(plot.status, 0) << plot.err;
    const std::string svg = testing::ReadFile(dir / "gd.svg");
    EXPECT_NE(svg.find(">Reflex<"), std::string::npos);  // the legend names both curves
    EXPECT_NE(svg.find(">Closed box, same volume<"), std::string::npos);
}

// The default port follows the cone, and a woofer's blows past 17 m/s at
// PMAX.  DT_QUIET is the smallest whole diameter that keeps it at 17 m/s:
// typed as DT, it gives a quiet port of LT_QUIET, fitting as told, and a
// millimetre less is heard again.
TEST_F(HobbyistDesigns, TheQuietPortIsTheSmallestBelowTheNoiseSpeed) {
    const std::vector<std::string> kSmall = {"reflex", "3", "--pmax", "100", "--flm", "25", "--align", "B4"};
    for (const auto& design : {kWoofer, kSmall}) {
        SCOPED_TRACE(design[1]);
        const Outcome o = Run(With(design, {"--json"}));
        ASSERT_EQ(o.status, 0) << o.err;
        ASSERT_EQ(ValueOf(o.out, "VP_NOISE"), "true");
        const std::string quiet = ValueOf(o.out, "DT_QUIET");
        ASSERT_GT(std::stod(quiet), std::stod(ValueOf(o.out, "DT")));
        const Outcome at = Run(With(design, {"--dt", quiet, "--json"}));
        ASSERT_EQ(at.status, 0) << at.err;
        EXPECT_LE(std::stod(ValueOf(at.out, "VP_MAX")), 17);
        EXPECT_EQ(ValueOf(at.out, "VP_NOISE"), "false");
        EXPECT_EQ(ValueOf(at.out, "LT"), ValueOf(o.out, "LT_QUIET"));
        EXPECT_EQ(ValueOf(at.out, "DT_QUIET"), quiet);
        EXPECT_EQ(ValueOf(o.out, "DT_QUIET_FITS"), ValueOf(at.out, "IRR") == "true" ? "false" : ValueOf(at.out, "PORT_FITS"));
        const Outcome less = Run(With(design, {"--dt", std::to_string(std::stoi(quiet) - 1), "--json"}));
        ASSERT_EQ(less.status, 0) << less.err;
        EXPECT_GT(std::stod(ValueOf(less.out, "VP_MAX")), 17);
    }
}

// LE in the driver's electrical branch: far above the resonance the cone is
// mass-controlled and the coil's current falls as RTOT / |RTOT + j w LE|,
// so the level, the excursion and the largest level fall with it; the
// rated power PE of a 4 ohm driver (RE 3.3) is half its watts into 8 ohm.
TEST_F(HobbyistDesigns, CoilInductanceAndRatedPowerInTheDrive) {
    const std::vector<std::string> design = {"closed", "1", "--pmax", "50", "--flm", "25", "--vb", "10",
                                             "--from", "2000", "--to", "2001"};
    const auto without = Curves(design);
    const auto with = Curves(With(design, {"--le", "3"}));
    ASSERT_FALSE(with.empty() || without.empty());
    const double RE = 5.6, w = 2 * std::numbers::pi * 2000, coil = std::hypot(1.0, w * 0.003 / RE);
    EXPECT_NEAR(with[0].at("level_db") - without[0].at("level_db"), -20 * std::log10(coil), 0.1);
    EXPECT_NEAR(with[0].at("excursion_mm") / without[0].at("excursion_mm"), 1 / coil, 0.01 / coil);
    EXPECT_NEAR(with[0].at("impedance_ohm"), std::hypot(RE, w * 0.003), 0.3);

    // XLIN large enough that only the rated power limits: 10 log10 of the
    // power below the level at PMAX.
    const std::vector<std::string> big = {"closed", "6", "--pmax", "100", "--flm", "25", "--vb", "200",
                                          "--xlin", "100", "--from", "200", "--to", "201"};
    for (const auto& [code, pe_into_8] : {std::pair{"6", 20.0}, std::pair{"3", 40.0}}) {
        std::vector<std::string> args = big;
        args[1] = code;
        const auto row = Curves(With(args, {"--pe", "40"}));
        ASSERT_FALSE(row.empty());
        EXPECT_NEAR(row[0].at("spl_db") - row[0].at("max_spl_db"), 10 * std::log10(100 / pe_into_8), 1e-4) << code;
    }
}

}  // namespace
}  // namespace tvk::cli::test
