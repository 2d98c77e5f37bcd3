// tarvek reflex gives, value for value and bit for bit, what TVKREFLX holds
// after the same keys: the alignment or the box set by hand, the port, the
// excursion found along the graph of four curves and the closed box of the
// same volume; a refused alignment tells why.
#include <gtest/gtest.h>

#include "programs/tvkreflx/flows.h"
#include "programs/tvkreflx/reflex_design.h"
#include "tests/tarvek_cli/design_fixture.h"

namespace tvk::cli::test {
namespace {

// TVKREFLX's flows after `keys`, until the keys run out.
void RunDesigner(ReflexDesign& w) {
    w.pi = ComputePi();
    w.archive.Open(w.p.settings, 0);
    Flow flow = Flow::DriverChoice;
    try {
        for (;;) {
            switch (flow) {
                case Flow::DriverChoice: flow = DrawFirstScreen(w); break;
                case Flow::DriverCode: flow = ChooseDriver(w); break;
                case Flow::ProjectInputs: flow = EditProjectInputs(w); break;
                case Flow::AlignmentMenu: flow = RunAlignmentMenu(w); break;
                case Flow::VariantsMenu: flow = RunVariantsMenu(w); break;
                case Flow::MassVariation: flow = RunMassVariation(w); break;
                case Flow::GraphMenu: flow = RunGraphMenu(w); break;
                case Flow::Leave: return;
            }
        }
    } catch (const KeysExhausted&) {
    }
}

struct ReflexCase {
    std::string code, pmax, flm, ra;
    std::string align;                  // "QB3", "B4", "C4", or "" for a box set by hand
    std::string ql, vb, fb, dt;         // typed in the variant form ("" keeps the value)
};

const ReflexCase kCases[] = {
    {"3", "100", "30", "0", "B4", "", "", "", ""},
    {"3", "100", "15", "0", "QB3", "", "", "", ""},     // FLM raised to 20 Hz
    {"1", "60", "40", "3", "C4", "", "", "", ""},
    {"5", "300", "20", "0.5", "B4", "6.5", "", "", ""},  // another QL, then the alignment again
    {"3", "200", "25", "0", "C4", "2.1", "", "", ""},    // C4 raises QL to 2.4
    {"3", "100", "30", "0", "", "7", "50", "35", "60"},  // a box set by hand
    {"2", "80", "35", "1", "", "3", "30", "100", "45"},  // a port too short: IRR.
};

const char* kAlignmentKey[] = {"QB3", "B4", "C4"};

std::string AlignmentKey(const std::string& name) {
    for (int i = 0; i < 3; ++i)
        if (name == kAlignmentKey[i]) return std::to_string(i + 1);
    return "2";  // a box set by hand starts from B4 in the designer
}

// The keys: driver, inputs, an alignment (and, for another QL, the variant
// form, the standard design again and the alignment once more), or the box
// set by hand in the variant form; then the graph of the four curves, and
// the box data on the screen, which work out the port length again.
std::string Keys(const ReflexCase& c) {
    std::string k = c.code + "{Enter}s{Enter}" + c.pmax + "{Enter}" + c.flm + "{Enter}" + c.ra + "{Enter}";
    k += AlignmentKey(c.align) + "{Enter}{Enter}";
    const auto field = [](const std::string& v) { return (v.empty() ? std::string() : v) + "{Enter}"; };
    if (!c.align.empty() && !c.ql.empty()) {
        k += "1{Enter}" + field(c.ql) + "{Enter}{Enter}{Enter}";  // QL only
        k += "6{Enter}" + AlignmentKey(c.align) + "{Enter}{Enter}";
    } else if (c.align.empty()) {
        // The fields start from the alignment's values: the typed text replaces them.
        k += "1{Enter}" + field(c.ql) + field(c.vb) + field(c.fb) + field(c.dt);
    }
    return k + "4{Enter}4{Enter}x4{Enter}5{Enter}x";
}

std::vector<std::string> Args(const ReflexCase& c) {
    std::vector<std::string> a = {"reflex", c.code, "--pmax", c.pmax, "--flm", c.flm, "--ra", c.ra, "--json"};
    if (!c.align.empty()) {
        a.insert(a.end(), {"--align", c.align});
        if (!c.ql.empty()) a.insert(a.end(), {"--ql", c.ql});
    } else {
        a.insert(a.end(), {"--ql", c.ql, "--vb", c.vb, "--fb", c.fb, "--dt", c.dt});
    }
    return a;
}

TEST(ReflexCommand, EqualsTheDesignerBitForBit) {
    for (const ReflexCase& c : kCases) {
        SCOPED_TRACE("driver " + c.code + " " + (c.align.empty() ? "set by hand" : c.align));
        testing::TempDir dir;
        TestPlatform t(Keys(c));
        SampleArchive(dir, t.archive);
        auto w = std::make_unique<ReflexDesign>(t.platform);
        RunDesigner(*w);
        ASSERT_TRUE(w->ExcursionFlag) << t.Screen();
        ASSERT_EQ(w->state, c.align.empty() ? DesignState::Variant : DesignState::StandardAlignment) << t.Screen();

        const Outcome o = Tarvek(dir, Args(c));
        ASSERT_EQ(o.status, 0) << o.err;
        const std::pair<const char*, float> expected[] = {
            {"PMAX", w->project.PMAX}, {"FLM", w->project.FLM},    {"RA", w->project.RA},
            {"SPLA", w->series.SPLA},  {"QL", w->box.QL},          {"VB", w->box.VB},
            {"FB", w->box.FB},         {"DT", w->box.DT},          {"LT", w->box.LT},
            {"XMAX", w->excursion.XMAX}, {"FXM", w->excursion.FXM}, {"FC", w->closed.FC},
            {"QTC", w->closed.QTC},
        };
        for (const auto& [name, value] : expected) EXPECT_EQ(JsonBits(o.out, name), Bits(value)) << name;
        if (c.align.empty()) {
            EXPECT_NE(o.out.find("\"alignment\": null"), std::string::npos);
            EXPECT_NE(o.out.find("\"F3\": null"), std::string::npos);
        } else {
            EXPECT_NE(o.out.find("\"alignment\": \"" + c.align + "\""), std::string::npos);
            for (const auto& [name, value] : {std::pair{"F3", w->box.F3}, {"QTAL", w->box.QTAL}, {"KQ", w->box.KQ}})
                EXPECT_EQ(JsonBits(o.out, name), Bits(value)) << name;
        }
        const bool irregular = w->LTText == " IRR. ";
        EXPECT_NE(o.out.find(irregular ? "\"IRR\": true" : "\"IRR\": false"), std::string::npos) << o.out;
    }
}

TEST(ReflexCommand, RefusalsSayWhy) {
    testing::TempDir dir;
    MemoryRecordFile unused;
    SampleArchive(dir, unused);
    struct Refusal {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const std::vector<std::string> base = {"reflex", "1", "--pmax", "100", "--flm", "30"};
    const auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> a = base;
        a.insert(a.end(), more.begin(), more.end());
        return a;
    };
    const Refusal kRefusals[] = {
        {with({"--align", "QB3"}), 1, "the QB3 alignment cannot be obtained: QTS, RA or QL too high (KQ 0.18127769 below 0.25"},
        {{"reflex", "5", "--pmax", "100", "--flm", "30", "--align", "C4", "--ql", "2.1"}, 1,
         "the C4 alignment cannot be obtained: QTS, RA or QL too low (KQ 5.191188 above 4"},
        // Which way to go: the QL the alignment took (C4 raises 2.1 to 2.4).
        {with({"--align", "QB3"}), 1,
         "\ntarvek reflex: QTS, RA or QL too high: try a lower --ql (now 5), a smaller --ra or a driver of lower QTS\n"},
        {{"reflex", "5", "--pmax", "100", "--flm", "30", "--align", "C4", "--ql", "2.1"}, 1,
         "\ntarvek reflex: QTS, RA or QL too low: try a higher --ql (now 2.4), a larger --ra or a driver of higher QTS\n"},
        {with({"--align", "B4", "--ql", "2"}), 1, "--ql: QL must be above 2"},
        {with({"--vb", "20", "--fb", "200.01", "--ql", "7"}), 1, "--fb: the tuning frequency must lie above 0"},
        {with({"--vb", "0", "--fb", "50", "--ql", "7"}), 1, "--vb: the box volume must be above 0"},
        {with({"--align", "B4", "--dt", "33"}), 1, "--dt: the port diameter is too small"},  // DE 105: 33^2 < 1102.5
        {with({"--align", "B4", "--ra", "-5.6"}), 1, "--ra: RE + RA must be above 0"},
        {with({"--align", "B5"}), 2, "--align"},
        {with({"--align", "B4", "--ql", "five"}), 2, "--ql: \"five\" is not a number"},
        {with({"--vb", "20", "--fb", "50"}), 2, "give --align QB3|B4|C4, or --vb, --fb and --ql"},
        {with({"--align", "B4", "--vb", "20"}), 2, "--align excludes --vb"},
    };
    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.message);
        const Outcome o = Tarvek(dir, r.args);
        EXPECT_EQ(o.status, r.status);
        EXPECT_NE(o.err.find(r.message), std::string::npos) << o.err;
        EXPECT_EQ(o.out, "");
    }
}

}  // namespace
}  // namespace tvk::cli::test
