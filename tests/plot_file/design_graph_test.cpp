// The graphs of designs: each kind on its own axis with the curves its
// boxes have, the -3 dB point, FLM and the limits marked, overlays of up to
// twelve designs told apart by colour and dash and named in the legend,
// and the refusals of what cannot be drawn.
#include "plot_file/design_graph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "plot_file/plot_scene.h"
#include "tests/plot_file/design_fixture.h"
#include "tests/plot_file/plot_fixture.h"
#include "tests/plot_file/svg_paths.h"

namespace tvk {
namespace {

// Writes the plot to a temporary folder and parses the file back, so the tests see what reaches
// the disk and not just the request. The check is an EXPECT because gtest's ASSERT macros need a
// function returning void; after a failed write the parse still runs, and callers see its outcome
// in the document.
xml::Document Svg(const PlotRequest& plot) {
    TempFolder dir;
    const Result<void> out = WritePlot(plot, dir / "g.svg");
    EXPECT_TRUE(out.ok()) << out.why().text;
    return xml::Parse(ReadFile(dir / "g.svg"));
}

// Matches a whole text element exactly; a label with anything added to it does not count.
bool HasText(const std::vector<std::string>& texts, const std::string& t) {
    return std::find(texts.begin(), texts.end(), t) != texts.end();
}

// rfind with position 0 can match only at the very start, so this is a prefix test that does not
// search the rest of the text. It serves labels whose tail is a computed number.
bool HasTextStarting(const std::vector<std::string>& texts, const std::string& start) {
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.rfind(start, 0) == 0; });
}

// The round trip fails for a kind whose name is not recognised as well as for two kinds sharing a
// name. The lookup is exact: a capital letter or an underscore in place of the hyphen is refused,
// as is the empty name.
TEST(GraphKinds, NamesReadBack) {
    for (GraphKind k : {GraphKind::Level, GraphKind::Excursion, GraphKind::GroupDelay, GraphKind::Impedance,
                        GraphKind::PortSpeed, GraphKind::MaxSpl})
        EXPECT_EQ(GraphKindNamed(GraphKindName(k)), k) << GraphKindName(k);
    EXPECT_EQ(GraphKindName(GraphKind::GroupDelay), "group-delay");
    for (const char* bad : {"", "Level", "bode", "max_spl"}) EXPECT_FALSE(GraphKindNamed(bad)) << bad;
}

// The unit changes at 0.1 l: 0.1 is still written in litres, while 0.0999 becomes 99.9 ml. With
// one decimal in litres, 0.0045 would read as 0.0. The last part checks that the graph's subtitle
// uses the same text.
TEST(GraphTitle, VolumeStaysReadableForTinyBoxes) {
    const struct {
        double VB;
        const char* text;
    } cases[] = {{75.9, "VB 75.9 l"}, {0.1, "VB 0.1 l"},  {0.0999, "VB 99.9 ml"},
                 {0.0045, "VB 4.5 ml"}, {0.0005, "VB 0.5 ml"}, {0.00005, "VB 0.05 ml"}};
    for (const auto& c : cases) EXPECT_EQ(VolumeText(c.VB), c.text) << c.VB;
    GraphDesign tiny = ClosedExample(ClosedExampleValues(), 0.0045);
    const Result<PlotRequest> g = DesignGraphOf(GraphKind::Level, {tiny}, 10, 1000);
    ASSERT_TRUE(g.ok()) << g.why().text;
    EXPECT_NE(g.value().subtitle.find("VB 4.5 ml"), std::string::npos) << g.value().subtitle;
}

// Each kind of a single reflex design: the curves of both boxes that have
// the quantity, on an axis titled for it.
TEST(DesignGraph, EachKindOfAReflexDesign) {
    const GraphDesign d = ReflexExample();
    const struct {
        GraphKind kind;
        std::vector<std::string> curves;
        const char* axis;
    } cases[] = {
        {GraphKind::Level, {"Reflex", "Reflex (excursion)", "Closed box, same volume", "Closed box, same volume (excursion)"},
         "Level at 2.83 V (dB SPL)"},
        {GraphKind::Excursion, {"Reflex", "Closed box, same volume"}, "Cone excursion (mm)"},
        {GraphKind::GroupDelay, {"Reflex", "Closed box, same volume"}, "Group delay (ms)"},
        {GraphKind::Impedance, {"Reflex", "Closed box, same volume"}, "Impedance (ohm)"},
        {GraphKind::PortSpeed, {"Reflex"}, "Port air speed (m/s)"},
        {GraphKind::MaxSpl, {"Reflex: largest level", "Reflex: level at PMAX", "Closed box, same volume: largest level"},
         "Largest level up to PMAX (dB SPL)"},
    };
    // The labels are compared in order, because other tests pick curves by index: on a level graph
    // each box's level comes first and its excursion follows. The port speed has one curve since
    // CurveOf leaves port_speed unset for a box without a port. The SVG must then hold as many
    // curve paths as the request has curves, and a single frequency mark, the one for FLM.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(GraphKindName(c.kind)));
        const Result<PlotRequest> g = DesignGraphOf(c.kind, {d}, 10, 1000);
        ASSERT_TRUE(g.ok()) << g.why().text;
        std::vector<std::string> labels;
        for (const PlotCurve& pc : g.value().curves) labels.push_back(pc.label);
        EXPECT_EQ(labels, c.curves);
        const xml::Document doc = Svg(g.value());
        ASSERT_EQ(doc.error, "");
        EXPECT_EQ(Curves(doc).size(), c.curves.size());
        const auto texts = Texts(doc);
        EXPECT_TRUE(HasText(texts, c.axis));
        EXPECT_TRUE(HasText(texts, "FLM 30 Hz"));
        EXPECT_EQ(PathsOfClass(doc, "frequency-mark").size(), 1u);
    }
}

// Two different figures are kept apart here: F3 from the alignment goes into the subtitle, while
// the marker stands at F3_CURVE, found on the computed response. The marker must carry the
// design's value unchanged, hence the exact comparison, and belong to curve 0, the reflex level.
TEST(DesignGraph, LevelMarksTheDrawnMinus3dBAndTitlesTheAlignmentsF3) {
    const GraphDesign d = ReflexExample(Alignment::C4, 5);
    const Result<PlotRequest> g = DesignGraphOf(GraphKind::Level, {d}, 10, 1000);
    ASSERT_TRUE(g.ok());
    ASSERT_EQ(g.value().markers.size(), 1u);
    EXPECT_EQ(g.value().markers[0].frequency, *d.F3_CURVE);
    EXPECT_EQ(g.value().markers[0].curve, 0);
    char f3[32];
    std::snprintf(f3, sizeof f3, "F3 %.2f Hz", double(*d.F3));
    EXPECT_NE(g.value().subtitle.find(f3), std::string::npos) << g.value().subtitle;
    // The mark sits on the curve 3 dB below its pass band, the level SPLA
    // (the example's coil inductance pulls the curve below it high up).
    const PlotCurve& reflex = g.value().curves[0];
    // Recomputed from the reference driver with the same zero arguments as ReflexExample, so the
    // expected level does not come from the graph under test.
    const float SPLA = SeriesResistanceOf(reference::ReflexWoofer(), 0, 0).SPLA;
    EXPECT_NEAR(reflex.value(*d.F3_CURVE), SPLA - 3, 0.05);
    const auto texts = Texts(Svg(g.value()));
    EXPECT_TRUE(HasTextStarting(texts, "-3 dB "));
    EXPECT_TRUE(HasText(texts, "XLIN 6.0 mm"));  // on the excursion axis
}

TEST(DesignGraph, ClosedBoxLevelHasItsExcursionCurvesOnTheMmAxis) {
    const GraphDesign d = ClosedExample();
    const Result<PlotRequest> g = DesignGraphOf(GraphKind::Level, {d}, 10, 1000);
    ASSERT_TRUE(g.ok());
    // Two boxes give two curves each, level then excursion, so the odd indices are the ones on the
    // millimetre axis.
    ASSERT_EQ(g.value().curves.size(), 4u);
    EXPECT_EQ(g.value().curves[1].axis, PlotAxis::Excursion);
    EXPECT_EQ(g.value().curves[3].axis, PlotAxis::Excursion);
    const PlotScene scene = BuildPlotScene(g.value());
    ASSERT_TRUE(scene.axes.excursion_step);
    const auto doc = Svg(g.value());
    const auto curves = Curves(doc);
    // Reads the height of the drawn path at the x of each frequency and compares it with where the
    // excursion axis puts the curve's value. A curve drawn against the level axis by mistake would
    // miss the 0.3 tolerance. This relies on the SVG paths keeping the order of the request's
    // curves.
    for (float f : {20.0f, 50.0f, 80.0f, 200.0f}) {
        const double x = scene.axes.X(f);
        EXPECT_NEAR(PathY(PathPieces(curves[1].attributes.at("d")), x), scene.axes.YExcursion(g.value().curves[1].value(f)),
                    0.3)
            << f;
    }
    EXPECT_TRUE(HasText(Texts(doc), "Cone excursion (mm)"));
}

// A quantity read from 0: the axis's top holds every value and the guide,
// and each curve lies where its value puts it.
TEST(DesignGraph, LinearKindsStartAtZeroAndHoldTheirLimits) {
    const GraphDesign d = ReflexExample();
    for (GraphKind kind : {GraphKind::Excursion, GraphKind::GroupDelay, GraphKind::PortSpeed}) {
        SCOPED_TRACE(std::string(GraphKindName(kind)));
        const Result<PlotRequest> g = DesignGraphOf(kind, {d}, 10, 1000);
        ASSERT_TRUE(g.ok());
        const PlotScene scene = BuildPlotScene(g.value());
        EXPECT_EQ(scene.axes.level.bottom, 0);
        const auto doc = Svg(g.value());
        const auto curves = Curves(doc);
        // Sample points on both sides of the woofer's 30 Hz resonance and well above it; at each,
        // the value must fit under the axis top and the path must pass through it.
        for (float f : {15.0f, 30.0f, 45.0f, 120.0f, 600.0f}) {
            const double v = g.value().curves[0].value(f);
            EXPECT_LE(v, scene.axes.level.top) << f;
            EXPECT_NEAR(PathY(PathPieces(curves[0].attributes.at("d")), scene.axes.X(f)), scene.axes.YLevel(v), 0.3)
                << f;
        }
        for (const PlotGuide& guide : g.value().guides) EXPECT_LE(guide.value, scene.axes.level.top);
    }
    // value() is taken without a check because the ASSERT in the loop has already built both of
    // these kinds from the same design, and a failure there ends the test.
    const auto port = Svg(DesignGraphOf(GraphKind::PortSpeed, {d}, 10, 1000).value());
    EXPECT_TRUE(HasText(Texts(port), "port noise 17 m/s"));
    EXPECT_EQ(PathsOfClass(port, "guide").size(), 1u);
    const auto excursion = Svg(DesignGraphOf(GraphKind::Excursion, {d}, 10, 1000).value());
    EXPECT_TRUE(HasText(Texts(excursion), "XLIN 6.0 mm"));
}

// Resonances run from 50 to 105 Hz in steps of 5 and volumes from 40 down to 12.5 l. The volume
// reaches only the labels, as ClosedExample computes its curves from `v` alone.
TEST(DesignGraph, OverlayOfTwelveTellsEachDesignApart) {
    std::vector<GraphDesign> designs;
    for (int i = 0; i < kMostOverlaid; ++i) {
        ClosedBoxValues v = ClosedExampleValues();
        v.FC = v.FCF = 50 + 5 * i;
        designs.push_back(ClosedExample(v, 40 - 2.5 * i));
        designs.back().name = "closed FC " + std::to_string(50 + 5 * i);
    }
    const Result<PlotRequest> g = DesignGraphOf(GraphKind::Level, designs, 10, 1000);
    ASSERT_TRUE(g.ok()) << g.why().text;
    // One curve per design, although each closed box brings two and a level graph of a single
    // design also adds excursions. Without that reduction twelve designs would need 48 curves.
    ASSERT_EQ(g.value().curves.size(), size_t(kMostOverlaid));
    std::set<std::string> colours;
    std::set<std::vector<double>> dashes;
    const auto doc = Svg(g.value());
    for (const xml::Element& c : Curves(doc)) colours.insert(c.attributes.at("stroke"));
    for (const PlotCurve& c : g.value().curves) dashes.insert(c.style.dash);
    // Colour alone separates all twelve; the four dash patterns are shared between designs and
    // only help the eye. Colours are read from the SVG, dashes from the request.
    EXPECT_EQ(colours.size(), size_t(kMostOverlaid));
    EXPECT_EQ(dashes.size(), 4u);
    const auto texts = Texts(doc);
    // The legend entry begins with name and volume, for example "closed FC 55, VB 37.5 l" for the
    // second design.
    for (const GraphDesign& d : designs) EXPECT_TRUE(HasTextStarting(texts, d.name + ", " + VolumeText(d.VB))) << d.name;
    // One legend sample each, in the curve's own colour and dash.
    const auto legend = PathsOfClass(doc, "legend");
    ASSERT_EQ(legend.size(), size_t(kMostOverlaid));
    // Sample i is paired with curve i, so the legend must list the designs in drawing order.
    for (size_t i = 0; i < legend.size(); ++i)
        EXPECT_EQ(legend[i].attributes.at("stroke"), Curves(doc)[i].attributes.at("stroke"));
}

TEST(DesignGraph, RefusesWhatCannotBeDrawn) {
    const GraphDesign closed = ClosedExample();
    GraphDesign no_xlin = ReflexExample();
    // An empty function is how a curve says it lacks a quantity; CurveOf leaves max_spl_db like
    // this when XLIN is unknown.
    for (GraphCurve& c : no_xlin.curves) c.max_spl_db = nullptr;
    GraphDesign empty = ReflexExample();
    empty.curves.clear();
    const struct {
        const char* name;
        GraphKind kind;
        std::vector<GraphDesign> designs;
        const char* refusal;
    } cases[] = {
        {"nothing", GraphKind::Level, {}, "no design to draw"},
        {"thirteen", GraphKind::Level, std::vector<GraphDesign>(13, closed), "13 designs: at most 12 in one graph"},
        {"closed port", GraphKind::PortSpeed, {closed}, "the closed box: no port air speed (a box without a port)"},
        {"overlay with a closed box", GraphKind::PortSpeed, {ReflexExample(), closed},
         "design 2 (closed 8 l): no port air speed (a box without a port)"},
        {"no XLIN", GraphKind::MaxSpl, {no_xlin}, "the reflex B4: no largest level (the driver's XLIN is not known)"},
        {"no curves", GraphKind::Level, {empty}, "the reflex B4: no level"},
    };
    // The wording depends on the number of designs: a single one is called by its box, while in an
    // overlay the culprit gets its position counted from 1 and its name. "closed 8 l" is the
    // example's 8.2 l rounded.
    for (const auto& c : cases) {
        const Result<PlotRequest> g = DesignGraphOf(c.kind, c.designs, 10, 1000);
        EXPECT_EQ(g.why().text, c.refusal) << c.name;
    }
}

// The styles have a period of twelve, so index 12 takes the colour of 0 and index 13 the dash of
// 1. The first overlay style also shares its dash with the first style of an ordinary graph.
TEST(DesignGraph, OverlayStylesRepeatOnlyAfterTwelve) {
    EXPECT_EQ(OverlayStyleFor(0).dash, CurveStyleFor(0).dash);
    EXPECT_EQ(OverlayStyleFor(12).colour.r, OverlayStyleFor(0).colour.r);
    EXPECT_EQ(OverlayStyleFor(13).dash, OverlayStyleFor(1).dash);
}

}  // namespace
}  // namespace tvk
