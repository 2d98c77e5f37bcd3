// The analyses beyond the panels in tarvek closed and reflex: which keys a
// design has with and without the rated data, where the rated data come
// from, the limits they are compared with, the box's outside, the curves
// tabulated, and the refusals of the new inputs.
#include <gtest/gtest.h>

#include <cmath>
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
    const std::vector<std::string> kEvery = {"F3_CURVE", "GD_PEAK", "GD_PEAK_F", "Z_PEAKS", "Z_MIN", "BOX_INNER",
                                             "BOX_OUTER"};
    const std::vector<std::string> kRated = {"P_XLIN", "XLIN_EXCEEDED"};
    const std::vector<std::string> kPort = {"VP_MAX", "VP_MAX_F", "VP_NOISE", "PORT_FITS"};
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
        EXPECT_EQ(o.out.find("null"), std::string::npos) << o.out;
        // The listing names the same values after the panel's.
        const Outcome text = Run(c.args);
        ASSERT_EQ(text.status, 0) << text.err;
        for (const std::string& key : c.present) EXPECT_NE(text.out.find("\n" + key + " "), std::string::npos) << key;
        for (const std::string& key : c.absent) EXPECT_EQ(text.out.find("\n" + key + " "), std::string::npos) << key;
    }
}

// XLIN_EXCEEDED compares the panel's XMAX; P_XLIN is the power that takes
// the cone just to XLIN, PMAX (XLIN / XMAX)^2 where the excursion is largest.
TEST_F(DesignAnalyses, TheRatedExcursionAgainstThePanelsXmax) {
    const Outcome panel = Run(With(kClosed, {"--json"}));
    const float XMAX = NumberOf(panel.out, "XMAX");
    ASSERT_TRUE(std::isfinite(XMAX));
    for (const float xlin : {std::nextafter(XMAX, 0.0f), XMAX, std::nextafter(XMAX, 100.0f), 2 * XMAX}) {
        std::ostringstream typed;
        typed.precision(9);
        typed << xlin;
        const Outcome o = Run(With(kClosed, {"--xlin", typed.str(), "--json"}));
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(ValueOf(o.out, "XLIN_EXCEEDED"), xlin < XMAX ? "true" : "false") << typed.str();
        EXPECT_NEAR(NumberOf(o.out, "P_XLIN"), 50 * (xlin / XMAX) * (xlin / XMAX), 1e-4 * 50 * 4) << typed.str();
    }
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
    const std::string kCommon = "f,level_db,spl_db,excursion_mm,group_delay_ms,impedance_ohm,impedance_deg";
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
    };
    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.message);
        const Outcome o = Run(r.args);
        EXPECT_EQ(o.status, r.status);
        EXPECT_NE(o.err.find(r.message), std::string::npos) << o.err;
        EXPECT_EQ(o.out, "");
    }
}

}  // namespace
}  // namespace tvk::cli::test
