// --plot and tarvek plot: the designs' graphs as files; each curve gives,
// at a few frequencies, what the design's own functions give there, and
// each graph kind draws the curves it names.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "design/closed_procedure.h"
#include "design/design_analyses.h"
#include "design/driver_preparation.h"
#include "design/reflex_procedure.h"
#include "domain/high_pass.h"
#include "programs/tarvek_cli/design_plot.h"
#include "tests/tarvek_cli/design_fixture.h"

namespace tvk::cli::test {
namespace {

int Count(const std::string& text, const std::string& piece) {
    int n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

service::DesignDriver Sample(int code) {
    service::DesignDriver s;
    s.record = SampleDrivers()[size_t(code - 1)];
    s.model = "SAMPLE";
    return s;
}

PlotRequest LevelGraph(const GraphDesign& d) {
    const GraphOutcome g = DesignGraph(GraphKind::Level, {d}, 10, 1000);
    EXPECT_TRUE(g.ok()) << g.refusal;
    return g.plot;
}

TEST(DesignPlot, ClosedBoxCurvesAreItsResponsesAndExcursions) {
    const float pi = ComputePi();
    const service::DesignDriver s = Sample(3);
    const Driver d = PrepareClosedBoxDriver(DriverOf(s.record), pi, 0);
    ClosedInputs in;
    in.PMAX = 100;
    in.FLM = 30;
    in.VB = 50;
    in.RA = 0.5f;
    const ClosedBox b = DesignClosedBox(d, in, pi).design();
    const AnalysisInputs none;
    const PlotRequest plot = LevelGraph(ClosedGraphDesign(3, s, b, ClosedDesignCurves(b, d, {}, pi),
                                                          AnalyseClosedDesign(b, d, none), {}));
    // Level and excursion of the empty box, then of the box with absorbent.
    ASSERT_EQ(plot.curves.size(), 4u);
    for (int i = 0; i < 2; ++i) {
        const PlotCurve& level = plot.curves[size_t(2 * i)];
        EXPECT_EQ(plot.curves[size_t(2 * i + 1)].axis, PlotAxis::Excursion);
        for (float f : {15.0f, 45.0f, 300.0f})
            EXPECT_FLOAT_EQ(level.value(f),
                            b.SPLA + 20 * std::log10(HighPassMagnitude(f, b.F[size_t(i)], b.Q[size_t(i)], 0)));
    }
    // The excursion curves pass through the panel's XMAX and XMF.
    EXPECT_NEAR(plot.curves[1].value(b.FXM), b.XMAX, 1e-4f * b.XMAX);
    EXPECT_NEAR(plot.curves[3].value(b.FXMF), b.XMF, 1e-4f * b.XMF);
    ASSERT_EQ(plot.markers.size(), 1u);  // F3_CURVE lies 3 dB under the level with RA
    EXPECT_NEAR(plot.curves[0].value(plot.markers[0].frequency), b.SPLA - 3, 0.01);
    EXPECT_NE(plot.title.find("3  SAMPLE"), std::string::npos);
}

TEST(DesignPlot, ReflexCurvesMeetTheDesignsFigures) {
    const float pi = ComputePi();
    const service::DesignDriver s = Sample(3);
    const Driver d = PrepareReflexBoxDriver(DriverOf(s.record), pi, 0);
    ReflexInputs in;
    in.PMAX = 100;
    in.FLM = 40;  // the excursion's hump above the tuning lies above FLM
    in.alignment = Alignment::C4;
    const ReflexResult r = DesignReflexBox(d, in, pi).design();
    ASSERT_TRUE(r.excursion);
    const DesignAnalyses a = AnalyseReflexDesign(r, d, in, {});
    const PlotRequest plot = LevelGraph(ReflexGraphDesign(3, s, in, r, ReflexDesignCurves(r, d, in, {}, pi), a, {}));
    ASSERT_EQ(plot.curves.size(), 4u);
    EXPECT_EQ(plot.curves[1].axis, PlotAxis::Excursion);
    EXPECT_EQ(plot.curves[3].axis, PlotAxis::Excursion);
    // The excursion curve in mm passes through XMAX at FXM (a sample's
    // frequency, the peak lying above FLM); far above the tuning both
    // responses reach the level with RA.
    ASSERT_GT(r.excursion->FXM, in.FLM);
    EXPECT_NEAR(plot.curves[1].value(r.excursion->FXM), r.excursion->XMAX, 1e-3f * r.excursion->XMAX);
    EXPECT_NEAR(plot.curves[0].value(900), r.series.SPLA, 0.05);
    EXPECT_NEAR(plot.curves[2].value(900), r.series.SPLA, 0.1);
    // The closed box's curve is the high-pass of the comparison box.
    EXPECT_FLOAT_EQ(plot.curves[2].value(40),
                    r.series.SPLA + 20 * std::log10(HighPassMagnitude(40, r.closed.FC, r.closed.QTC, 0)));
    // The mark sits where the drawn curve is 3 dB down, not at the
    // alignment's F3, which the title gives; FLM is marked across.
    ASSERT_EQ(plot.markers.size(), 1u);
    EXPECT_EQ(plot.markers[0].frequency, float(*a.F3_CURVE));
    EXPECT_NEAR(plot.curves[0].value(plot.markers[0].frequency), r.series.SPLA - 3, 0.02);
    EXPECT_GT(std::abs(plot.curves[0].value(r.box.F3) - (r.series.SPLA - 3)), 1.0f);
    char f3[32];
    std::snprintf(f3, sizeof f3, "F3 %.2f Hz", double(r.box.F3));
    EXPECT_NE(plot.subtitle.find(f3), std::string::npos) << plot.subtitle;
    ASSERT_EQ(plot.frequency_marks.size(), 1u);
    EXPECT_EQ(plot.frequency_marks[0].frequency, r.FLM);
}

const std::vector<std::string> kClosed = {"closed", "3", "--pmax", "100", "--flm", "30", "--vb", "50"};
const std::vector<std::string> kReflex = {"reflex", "3", "--pmax", "100", "--flm", "30", "--align", "B4"};

std::vector<std::string> With(std::vector<std::string> base, const std::vector<std::string>& more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

// Each kind draws the curves it names, on the axis it names; a kind the
// design has no quantity for is refused.
TEST(DesignPlot, EveryGraphKindFromTheCommandLine) {
    testing::TempDir dir;
    MemoryRecordFile unused;
    SampleArchive(dir, unused);
    struct Case {
        const std::vector<std::string>* design;
        std::string kind;
        std::vector<std::string> extra;
        int curves;         // 0: refused
        std::string shown;  // the axis title, or the refusal
    };
    const auto at = [](std::vector<std::string> design, const char* pmax) {
        design[3] = pmax;
        return design;
    };
    const std::vector<std::string> closed_1e30 = at(kClosed, "1e30"), reflex_1e30 = at(kReflex, "1e30"),
                                   reflex_5e10 = at(kReflex, "5.4e10");
    const Case kCases[] = {
        {&kClosed, "level", {}, 4, "Cone excursion (mm)"},
        {&kClosed, "excursion", {}, 2, "Cone excursion (mm)"},
        {&kClosed, "group-delay", {}, 2, "Group delay (ms)"},
        {&kClosed, "impedance", {}, 2, "Impedance (ohm)"},
        {&kClosed, "max-spl", {"--xlin", "5"}, 3, "Largest level up to PMAX (dB SPL)"},
        {&kClosed, "port-speed", {}, 0, "no port air speed"},
        {&kClosed, "max-spl", {}, 0, "XLIN is not known"},
        {&kReflex, "level", {}, 4, "Level at 2.83 V (dB SPL)"},
        {&kReflex, "port-speed", {}, 1, "Port air speed (m/s)"},
        {&kReflex, "impedance", {"--le", "1.2"}, 2, "Impedance (ohm)"},
        {&kReflex, "max-spl", {"--xlin", "6", "--pe", "80"}, 3, "Largest level up to PMAX (dB SPL)"},
        // An axis from 0 holds up to 1e6 less its 5% headroom: a PMAX that
        // takes the curve past it is refused as too large.
        {&closed_1e30, "excursion", {}, 0,
         "the cone excursion at PMAX reaches 2.82e+15 mm, beyond the 9.52e+05 mm a graph's axis holds: PMAX is too "
         "large for this graph"},
        {&reflex_1e30, "port-speed", {}, 0, "the port's air speed at PMAX reaches"},
        {&reflex_5e10, "port-speed", {}, 1, "Port air speed (m/s)"},  // an axis to 1e6
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE((*c.design)[0] + " " + c.kind);
        const std::string file = dir / "g.svg";
        std::remove(file.c_str());
        const Outcome o = Tarvek(dir, With(With(*c.design, {"--graph", c.kind, "--plot", file}), c.extra));
        if (c.curves == 0) {
            EXPECT_EQ(o.status, 1);
            EXPECT_NE(o.err.find(c.shown), std::string::npos) << o.err;
            continue;
        }
        ASSERT_EQ(o.status, 0) << o.err;
        const std::string svg = testing::ReadFile(file);
        EXPECT_EQ(Count(svg, "class=\"curve\""), c.curves);
        EXPECT_NE(svg.find(c.shown), std::string::npos);
    }
}

TEST(DesignPlot, FilesAndRangesFromTheCommandLine) {
    testing::TempDir dir;
    MemoryRecordFile unused;
    SampleArchive(dir, unused);
    Outcome o = Tarvek(dir, With(kReflex, {"--plot", dir / "r.svg", "--from", "20", "--to", "200"}));
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(Count(testing::ReadFile(dir / "r.svg"), "class=\"curve\""), 4);

    // A range draws its steps overlaid, twelve at the most.
    o = Tarvek(dir, {"closed", "3", "--pmax", "100", "--flm", "30", "--vb", "20:40:10", "--plot", dir / "x.svg"});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::string overlay = testing::ReadFile(dir / "x.svg");
    EXPECT_EQ(Count(overlay, "class=\"curve\""), 3);
    for (const char* volume : {"VB 20.0 l", "VB 30.0 l", "VB 40.0 l"}) EXPECT_NE(overlay.find(volume), std::string::npos);

    struct Bad {
        std::vector<std::string> extra;
        int status;
        std::string message;
    };
    const Bad kBad[] = {
        {{"--plot", dir / "c.gif"}, 2, "must end in .svg, .pdf or .png"},
        {{"--plot", dir / "c.png", "--from", "200", "--to", "100"}, 2, "--from below --to"},
        {{"--plot", dir / "no/such/folder/c.png"}, 1, "no/such/folder"},
        {{"--plot", dir / "c.svg", "--graph", "waterfall"}, 2, "--graph: \"waterfall\" is none of level"},
        {{"--graph", "impedance"}, 2, "--graph requires --plot"},
    };
    for (const Bad& b : kBad) {
        o = Tarvek(dir, With(kClosed, b.extra));
        EXPECT_EQ(o.status, b.status) << b.message;
        EXPECT_NE(o.err.find(b.message), std::string::npos) << o.err;
    }
    o = Tarvek(dir, {"closed", "3", "--pmax", "100", "--flm", "30", "--vb", "20:44:2", "--plot", dir / "y.svg"});
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("at most 12 steps of a range in one graph; this range has 13"), std::string::npos) << o.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "y.svg"));
    EXPECT_EQ(o.out, "");
}

// Designs kept by --save are made again by tarvek plot and drawn in one
// graph, each named in the legend; the rated data go with them.
TEST(PlotCommand, SavedDesignsDrawnTogether) {
    testing::TempDir dir;
    MemoryRecordFile unused;
    SampleArchive(dir, unused);
    ASSERT_EQ(Tarvek(dir, With(kClosed, {"--xlin", "5", "--save", dir / "closed50.json"})).status, 0);
    ASSERT_EQ(Tarvek(dir, With(kReflex, {"--xlin", "5", "--save", dir / "b4.json"})).status, 0);
    ASSERT_EQ(Tarvek(dir, {"reflex", "3", "--pmax", "100", "--flm", "30", "--vb", "60", "--fb", "30", "--ql", "7",
                           "--xlin", "5", "--save", dir / "hand.json"})
                  .status,
              0);
    const std::string saved = testing::ReadFile(dir / "b4.json");
    EXPECT_NE(saved.find("\"align\": \"B4\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"rated\": {\"XLIN\": 5}"), std::string::npos) << saved;

    const Outcome o = Tarvek(dir, {"plot", dir / "closed50.json", dir / "b4.json", dir / "hand.json", "--graph",
                                   "max-spl", "--plot", dir / "all.svg"});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::string svg = testing::ReadFile(dir / "all.svg");
    EXPECT_EQ(Count(svg, "class=\"curve\""), 3);
    for (const char* name : {"closed50: 3 ESEMPIO WOOFER 21 closed, VB 50.0 l", "b4: 3 ESEMPIO WOOFER 21 B4 QL 5.0",
                             "hand: 3 ESEMPIO WOOFER 21 FB 30.0 Hz QL 7.0"})
        EXPECT_NE(svg.find(name), std::string::npos) << name;

    struct Bad {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    testing::WriteFile(dir / "odd.json", "{\"command\": \"closed\", \"code\": 3, \"options\": {\"pmax\": \"100\", \"xyz\": \"1\"}}");
    testing::WriteFile(dir / "broken.json", "{\"command\": ");
    // Rated data saved by hand beyond the archive's range, as the side file
    // would not give them.
    for (const char* value : {"1e308", "-2", "1e-300"})
        testing::WriteFile(dir / ("rated" + std::string(value) + ".json"),
                           "{\"command\": \"closed\", \"code\": 3, \"options\": {\"pmax\": \"100\", \"flm\": "
                           "\"30\", \"vb\": \"50\"}, \"rated\": {\"XLIN\": " + std::string(value) + "}}");
    std::vector<std::string> thirteen = {"plot"};
    for (int i = 0; i < 13; ++i) thirteen.push_back(dir / "b4.json");
    thirteen.insert(thirteen.end(), {"--plot", dir / "z.svg"});
    // A design saved without rated data keeps none, whatever the side file
    // says afterwards.
    ASSERT_EQ(Tarvek(dir, With(kReflex, {"--save", dir / "bare.json"})).status, 0);
    testing::WriteFile(dir / "ARCHIVE.extra.json", "{\"3\": {\"model\": \"ESEMPIO WOOFER 21\", \"XLIN\": 7}}");
    ASSERT_EQ(Tarvek(dir, With(kReflex, {"--graph", "max-spl", "--plot", dir / "side.svg"})).status, 0);
    const Bad kBad[] = {
        {{"plot", dir / "odd.json", "--plot", dir / "z.svg"}, 1, "\"xyz\" is no option of tarvek closed"},
        {{"plot", dir / "bare.json", "--graph", "max-spl", "--plot", dir / "z.svg"}, 1, "XLIN is not known"},
        {{"plot", dir / "broken.json", "--plot", dir / "z.svg"}, 1, "not JSON"},
        {{"plot", dir / "rated1e308.json", "--plot", dir / "z.svg"}, 1,
         "rated1e308.json: the saved design's XLIN: 1e+308 is beyond the archive's number range (magnitude at most "
         "1.7014117e+38)"},
        {{"plot", dir / "rated-2.json", "--plot", dir / "z.svg"}, 1,
         "the saved design's XLIN: -2 is negative: a linear excursion is 0 (not given) or more"},
        {{"plot", dir / "rated1e-300.json", "--plot", dir / "z.svg"}, 1, "the saved design's XLIN: 1e-300 is too small"},
        {{"plot", dir / "none.json", "--plot", dir / "z.svg"}, 1, "none.json"},
        {thirteen, 2, "13 designs: at most 12 in one graph"},
        {{"plot", dir / "closed50.json", "--graph", "port-speed", "--plot", dir / "z.svg"}, 1, "no port air speed"},
        {{"plot", dir / "b4.json"}, 2, "--plot is required"},
    };
    for (const Bad& b : kBad) {
        SCOPED_TRACE(b.message);
        const Outcome bad = Tarvek(dir, b.args);
        EXPECT_EQ(bad.status, b.status);
        EXPECT_NE(bad.err.find(b.message), std::string::npos) << bad.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "z.svg"));
    }
}

}  // namespace
}  // namespace tvk::cli::test
