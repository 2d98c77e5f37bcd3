// tarvek reflex with one input as FROM:TO:STEP: one design a step, each
// the design of that value typed alone, in a table of the columns a reader
// compares (under 100 characters a row) or a JSON array of the designs.
#include <gtest/gtest.h>

#include <sstream>
#include <tuple>

#include "service/range_table.h"
#include "tests/tarvek_cli/design_fixture.h"

namespace tvk::cli::test {
namespace {

using namespace tvk::service;

std::vector<std::string> With(std::vector<std::string> base, const std::vector<std::string>& more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The JSON text of a key's value up to the next member.
std::string ValueOf(const std::string& json, const std::string& key) {
    const std::string at = "\"" + key + "\": ";
    const size_t p = json.find(at);
    if (p == std::string::npos) return "";
    size_t end = p + at.size();
    for (int depth = 0; end < json.size(); ++end) {
        if (json[end] == '[') ++depth;
        if (json[end] == ']') --depth;
        if (depth == 0 && (json[end] == ',' || json[end] == '}')) break;
    }
    return json.substr(p + at.size(), end - p - at.size());
}

class ReflexRange : public ::testing::Test {
protected:
    void SetUp() override {
        MemoryRecordFile unused;
        SampleArchive(dir, unused);
    }
    Outcome Run(const std::vector<std::string>& args) { return Tarvek(dir, args); }
    testing::TempDir dir;
};

const std::vector<std::string> kByHand = {"reflex", "3", "--pmax", "100", "--flm", "25", "--vb", "40",
                                          "--fb", "35", "--ql", "7"};
const std::vector<std::string> kAligned = {"reflex", "3", "--pmax", "100", "--flm", "25", "--align", "B4"};

// Every numeric input of the box takes a range; each row is the design of
// its step typed alone, its values cut for reading, the row short enough
// for a terminal.
TEST_F(ReflexRange, EveryInputStepsAndEachRowIsThatDesign) {
    struct Case {
        std::vector<std::string> design;
        std::string option, range;
        std::vector<std::string> steps;
    };
    const Case kCases[] = {
        {kByHand, "vb", "12:18:2", {"12", "14", "16", "18"}},
        {kByHand, "fb", "30:40:5", {"30", "35", "40"}},
        {kByHand, "ql", "5:10:5", {"5", "10"}},
        {kByHand, "dt", "60:80:10", {"60", "70", "80"}},
        {kAligned, "pmax", "50:150:50", {"50", "100", "150"}},
        {kAligned, "flm", "20:30:10", {"20", "30"}},
        {kAligned, "ra", "0:0.5:0.25", {"0", "0.25", "0.5"}},
        {With(kAligned, {"--xlin", "6"}), "ql", "4:6:1", {"4", "5", "6"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.option + " " + c.range);
        std::vector<std::string> ranged = c.design, single = c.design;
        const auto typed = std::find(ranged.begin(), ranged.end(), "--" + c.option);
        if (typed == ranged.end()) {
            ranged.insert(ranged.end(), {"--" + c.option, c.range});
        } else {
            *(typed + 1) = c.range;
        }
        const Outcome o = Run(ranged);
        ASSERT_EQ(o.status, 0) << o.err;
        const std::vector<std::string> lines = Lines(o.out);
        ASSERT_EQ(lines.size(), c.steps.size() + 2) << o.out;  // the driver, the header, a row a step
        for (const std::string& line : lines) EXPECT_LT(line.size(), 100u) << line;
        const std::vector<std::string> head = Words(lines[1]);
        std::string input = c.option;
        for (char& ch : input) ch = char(std::toupper(static_cast<unsigned char>(ch)));
        ASSERT_EQ(head.front(), input);
        const bool rated = std::find(c.design.begin(), c.design.end(), "--xlin") != c.design.end();
        EXPECT_EQ(std::find(head.begin(), head.end(), "P_XLIN") != head.end(), rated);
        for (size_t s = 0; s < c.steps.size(); ++s) {
            const std::vector<std::string> row = Words(lines[s + 2]);
            ASSERT_EQ(row.size(), head.size()) << lines[s + 2];
            EXPECT_EQ(row.front(), c.steps[s]);
            std::vector<std::string> alone = ranged;
            *(std::find(alone.begin(), alone.end(), "--" + c.option) + 1) = c.steps[s];
            const Outcome one = Run(With(alone, {"--json"}));
            ASSERT_EQ(one.status, 0) << one.err;
            for (size_t i = 1; i < head.size(); ++i)
                EXPECT_EQ(row[i], CellText(head[i], ValueOf(one.out, head[i]))) << head[i];
        }
    }
}

// The JSON of a range is the array of the steps' designs, digit for digit.
TEST_F(ReflexRange, JsonIsTheArrayOfTheSingleDesigns) {
    std::vector<std::string> ranged = kByHand;
    ranged[7] = "12:16:4";
    const Outcome o = Run(With(ranged, {"--json"}));
    ASSERT_EQ(o.status, 0) << o.err;
    const std::vector<std::string> objects = JsonLines(o.out);
    ASSERT_EQ(objects.size(), 2u) << o.out;
    for (size_t s = 0; s < 2; ++s) {
        std::vector<std::string> alone = kByHand;
        alone[7] = s ? "16" : "12";
        std::string one = Run(With(alone, {"--json"})).out;
        one.pop_back();
        EXPECT_EQ(objects[s], one);
    }
}

// The columns chosen; a step that cannot be designed says why in its row,
// the others are given and the command fails; what a range cannot be.
TEST_F(ReflexRange, ColumnsChosenStepsRefusedAndBadUsage) {
    Outcome o = Run(With(kAligned, {"--dt", "60:70:10", "--columns", "dt_quiet, lt,PORT_FITS"}));
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(Words(Lines(o.out)[1]), (std::vector<std::string>{"DT", "DT_QUIET", "LT", "PORT_FITS"}));

    o = Run(With(kAligned, {"--ql", "0:4:2"}));
    EXPECT_EQ(o.status, 1);
    const std::vector<std::string> lines = Lines(o.out);
    ASSERT_EQ(lines.size(), 5u) << o.out;
    EXPECT_NE(lines[2].find("cannot be computed: QL must be above 2"), std::string::npos) << lines[2];
    EXPECT_EQ(lines[4].find("cannot be computed"), std::string::npos) << lines[4];
    EXPECT_NE(o.err.find("some steps cannot be computed"), std::string::npos) << o.err;

    struct Usage {
        std::vector<std::string> more;
        std::string told;
    };
    std::vector<std::string> two = kByHand;
    two[7] = "12:18:2";
    two[9] = "30:40:5";
    const Usage kUsages[] = {
        {{"--dt", "60:70"}, "--dt: a range is FROM:TO:STEP"},
        {{"--dt", "60:70:10", "--columns", "VB,NOSUCH"}, "no design of the range has NOSUCH"},
        {{"--dt", "60:70:10", "--columns", "VB,,FB"}, "--columns: a column's name is empty"},
        {{"--dt", "10:140:10", "--plot", (dir / "r.svg")},
         "--plot draws at most 12 steps of a range in one graph; this range has 14"},
        {{"--dt", "60:70:10", "--save", (dir / "r.json")}, "--save keeps one reflex design, not a range"},
    };
    for (const Usage& u : kUsages) {
        o = Run(With(kAligned, u.more));
        EXPECT_EQ(o.status, 2) << u.told;
        EXPECT_NE(o.err.find(u.told), std::string::npos) << o.err;
    }
    o = Run(two);
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("one input at a time takes a range: --vb and --fb both do"), std::string::npos) << o.err;
}

TEST_F(ReflexRange, APlotDrawsOneCurveAStep) {
    // Each step's own graph as the single design draws it: the range's
    // graph holds their curves side by side, one legend entry a step.
    std::vector<std::string> steps = kByHand;
    steps[9] = "30:40:5";
    const Outcome o = Run(With(steps, {"--plot", dir / "steps.svg", "--graph", "port-speed"}));
    ASSERT_EQ(o.status, 0) << o.err;
    const std::string svg = testing::ReadFile(dir / "steps.svg");
    for (const char* fb : {"FB 30.0 Hz", "FB 35.0 Hz", "FB 40.0 Hz"}) EXPECT_NE(svg.find(fb), std::string::npos) << fb;
    EXPECT_EQ(svg.find("FB 45.0 Hz"), std::string::npos);
}

TEST(RangeCells, ReadAsTheListingsWithoutBlanks) {
    const std::tuple<const char*, const char*, const char*> kCells[] = {
        {"VP_MAX", "22.926994", "22.9"},   {"FB", "33.3512", "33.35"}, {"XMAX", "null", "-"},
        {"alignment", "\"B4\"", "B4"},     {"PORT_FITS", "true", "true"},
        {"BOX_OUTER", "[1159.09, 730.12, 464.97]", "1159x730x465"},
    };
    for (const auto& [name, json, shown] : kCells) EXPECT_EQ(CellText(name, json), shown) << json;
}

}  // namespace
}  // namespace tvk::cli::test
