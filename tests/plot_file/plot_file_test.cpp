// Plot files: the format chosen by the name, the documents as written, the
// curves where their functions put them, and nothing half-written.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "plot_file/plot_scene.h"
#include "tests/archive/os_fixtures.h"
#include "tests/plot_file/plot_fixture.h"
#include "tests/plot_file/svg_paths.h"
#include "tests/plot_file/xml_check.h"

namespace tvk {
namespace {

// Writes small known plots as SVG, PDF and PNG and reads the files back. Positions are checked the
// same way in each format: BuildPlotScene gives the axes for the same request, these turn a
// frequency and a curve's value into a point, and the drawn result is examined there. The tests of
// failures also list the folder's names, since a leftover temporary would appear among them. The
// frequencies here lie on both sides of the fixture's 50 Hz corner, so the slope and the flat part
// of the curves are both covered.
const float kCheckedHz[] = {15, 30, 60, 150, 400};

TEST(PlotFileName, ExtensionChoosesTheFormatAndAnythingElseIsRefused) {
    TempFolder dir;
    const struct {
        std::string name;
        bool written;
    } cases[] = {
        {"plot.svg", true}, {"plot.pdf", true}, {"plot.png", true}, {"PLOT.PNG", true},
        {"plot.gif", false}, {"plot", false}, {"plot.svg.bak", false}, {"a.svg.d/plot", false},
    };
    for (const auto& c : cases) {
        const Result<void> out = WritePlot(LevelAndExcursion(), dir / c.name);
        EXPECT_EQ(out.ok(), c.written) << c.name << ": " << out.why().text;
        if (!c.written) {
            EXPECT_NE(out.why().text.find(dir / c.name), std::string::npos) << out.why().text;
        }
    }
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"PLOT.PNG", "plot.pdf", "plot.png", "plot.svg"}));
}

TEST(PlotFileName, RequestsThatCannotBeDrawnAreRefusedBeforeAnyFile) {
    auto with = [](auto change) {
        PlotRequest p = LevelAndExcursion();
        change(p);
        return p;
    };
    const struct {
        PlotRequest plot;
        std::string why;
    } cases[] = {
        {with([](PlotRequest& p) { p.from_hz = 1000, p.to_hz = 10; }), "frequency range 1000 to 10 Hz"},
        {with([](PlotRequest& p) { p.from_hz = 0.5f; }), "frequency range 0.5 to 1000 Hz"},
        {with([](PlotRequest& p) { p.to_hz = 200000; }), "within 1 Hz to 100 kHz"},
        {with([](PlotRequest& p) { p.to_hz = NAN; }), "frequency range not a number"},
        {with([](PlotRequest& p) { p.level_top = 100; }), "level range"},
        {with([](PlotRequest& p) { p.level_top = 60, p.level_bottom = 100; }), "level range 100 to 60 dB"},
        {with([](PlotRequest& p) { p.level_top = 1000001, p.level_bottom = 0; }),
         "level range 0 to 1000001 dB: wider than the axis can span (at most 1000000)"},
        {with([](PlotRequest& p) { p.markers.push_back({40, "", 2}); }), "there is no curve 3"},
        {with([](PlotRequest& p) { p.curves[1].value = nullptr; }), "curve 2 has no values"},
    };
    TempFolder dir;
    for (const auto& c : cases) {
        const Result<void> out = WritePlot(c.plot, dir / "p.svg");
        EXPECT_NE(out.why().text.find(c.why), std::string::npos) << out.why().text;
    }
    EXPECT_TRUE(dir.Names().empty());
}

TEST(PlotFileWrite, FailureLeavesTheTargetAsItWasAndNoTemporary) {
    TempFolder dir;
    // No such folder.
    Result<void> out = WritePlot(LevelAndExcursion(), dir / "missing/p.png");
    EXPECT_NE(out.why().text.find(dir / "missing/p.png"), std::string::npos) << out.why().text;
    // The name is taken by a folder: the rename fails after the picture was
    // written, and its temporary goes.
    std::filesystem::create_directory(dir / "taken.pdf");
    std::ofstream(dir / "taken.pdf/inside") << "kept";
    out = WritePlot(LevelAndExcursion(), dir / "taken.pdf");
    EXPECT_FALSE(out.ok());
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"taken.pdf"});
    EXPECT_EQ(ReadFile(dir / "taken.pdf/inside"), "kept");
}

// A disk that fills up while cairo or the SVG writer streams the document
// is told as that, in every format, not as a picture that could not be
// drawn; the old file stays and the temporary goes.
TEST(PlotFileWrite, AFullDiskIsToldAsItselfInEveryFormat) {
    TempFolder dir;
    for (const char* name : {"p.svg", "p.pdf", "p.png"}) {
        SCOPED_TRACE(name);
        std::ofstream(dir / name) << "old";
        Result<void> out;
        {
            testing::FileSizeLimit limit(64);
            out = WritePlot(LevelAndExcursion(), dir / name);
        }
        EXPECT_EQ(out.why().text, dir / name + ": " + std::strerror(EFBIG));
        EXPECT_EQ(ReadFile(dir / name), "old");
        std::filesystem::remove(dir / name);
        EXPECT_TRUE(dir.Names().empty());
    }
}

TEST(PlotFileWrite, ReplacesAnOldFileWholeWithTheUsualPermissions) {
    TempFolder dir;
    std::ofstream(dir / "p.svg") << std::string(200000, 'x');
    const mode_t old_mask = ::umask(022);
    const Result<void> out = WritePlot(LevelAndExcursion(), dir / "p.svg");
    ::umask(old_mask);
    ASSERT_TRUE(out.ok()) << out.why().text;
    const std::string doc = ReadFile(dir / "p.svg");
    EXPECT_EQ(doc.find('x' + std::string(50, 'x')), std::string::npos);
    EXPECT_EQ(doc.substr(doc.size() - 7), "</svg>\n");
    struct stat st {};
    ASSERT_EQ(::stat((dir / "p.svg").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);  // not the owner-only mode of a temporary
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"p.svg"});
}

TEST(PlotSvg, WellFormedWithOnePathPerCurveInOrder) {
    TempFolder dir;
    PlotRequest p = ReflexAndClosed();
    p.title = "12  BASS & <MID> \"\xC3\xA8\" \xFF\x01";  // markup, a letter with accent, bad bytes
    ASSERT_TRUE(WritePlot(p, dir / "p.svg").ok());
    const xml::Document doc = xml::Parse(ReadFile(dir / "p.svg"));
    ASSERT_EQ(doc.error, "");
    const auto curves = Curves(doc);
    ASSERT_EQ(curves.size(), 4u);
    for (size_t i = 0; i < curves.size(); ++i) EXPECT_EQ(curves[i].attributes.at("id"), "curve-" + std::to_string(i + 1));
    EXPECT_EQ(curves[1].attributes.at("stroke-dasharray"), "16.00 7.00");
    EXPECT_EQ(doc.elements[1].name, "title");
    EXPECT_EQ(doc.elements[1].text, "12  BASS & <MID> \"\xC3\xA8\" \xEF\xBF\xBD ");
    // Legend texts and the marker's label are there as text, their blanks
    // kept (a viewer would otherwise close up the title's two).
    std::vector<std::string> texts;
    for (const xml::Element& e : doc.elements)
        if (e.name == "text") {
            texts.push_back(e.text);
            EXPECT_EQ(e.attributes.count("xml:space") ? e.attributes.at("xml:space") : "", "preserve") << e.text;
        }
    for (const char* t : {"Reflex", "Reflex excursion", "Closed box", "Closed box excursion", "F3 35.5 Hz",
                          "Cone excursion (mm)", "Level (dB SPL)", "1k"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
}

TEST(PlotSvg, CurvesLieWhereTheirFunctionsPutThem) {
    TempFolder dir;
    const PlotRequest p = LevelAndExcursion();
    ASSERT_TRUE(WritePlot(p, dir / "p.svg").ok());
    const auto curves = Curves(xml::Parse(ReadFile(dir / "p.svg")));
    ASSERT_EQ(curves.size(), 2u);
    const PlotAxes axes = BuildPlotScene(p).axes;
    for (float f : kCheckedHz) {
        const double x = axes.X(f);
        EXPECT_NEAR(PathY(PathPieces(curves[0].attributes.at("d")), x), axes.YLevel(p.curves[0].value(f)), 0.3) << f;
        EXPECT_NEAR(PathY(PathPieces(curves[1].attributes.at("d")), x), axes.YExcursion(p.curves[1].value(f)), 0.3)
            << f;
    }
}

TEST(PlotSvg, ValuesThatAreNotNumbersLeaveAGapAndNeverReachTheFile) {
    TempFolder dir;
    PlotRequest p = LevelAndExcursion();
    p.curves[0].value = [](float f) { return f > 40 && f < 60 ? NAN : f > 200 && f < 300 ? INFINITY : 80.0f; };
    p.markers.push_back({50, "", 0});  // on the gap: a line, no dot
    ASSERT_TRUE(WritePlot(p, dir / "p.svg").ok());
    const std::string svg = ReadFile(dir / "p.svg");
    for (const char* bad : {"nan", "NaN", "inf", "Inf"}) EXPECT_EQ(svg.find(bad), std::string::npos) << bad;
    const auto pieces = PathPieces(Curves(xml::Parse(svg))[0].attributes.at("d"));
    EXPECT_EQ(pieces.size(), 3u);
    EXPECT_EQ(svg.find("<circle"), std::string::npos);
}

// The same fixture drawn as PNG and as PDF (rendered again at the PNG's
// size): each curve's colour at its function's point, and not 10 dB or
// 5 mm away from it.
void ExpectCurvesInPicture(const PlotRequest& p, const RgbPicture& pic) {
    // Scene coordinates are used directly as pixel positions, which holds only for a picture of
    // 1200 by 800; both callers assert that size first.
    const PlotAxes axes = BuildPlotScene(p).axes;
    for (float f : kCheckedHz) {
        const double x = axes.X(f);
        // Expects the level curve first and the excursion curve second, as LevelAndExcursion
        // builds them.
        const double level = p.curves[0].value(f), mm = p.curves[1].value(f);
        EXPECT_TRUE(ColourNear(pic, x, axes.YLevel(level), p.curves[0].style.colour)) << f << " Hz";
        // The check away from the curve keeps the test from passing on a picture that is filled
        // with the curve's colour.
        EXPECT_FALSE(ColourNear(pic, x, axes.YLevel(level + 10), p.curves[0].style.colour)) << f << " Hz";
        EXPECT_TRUE(ColourNear(pic, x, axes.YExcursion(mm), p.curves[1].style.colour)) << f << " Hz";
        EXPECT_FALSE(ColourNear(pic, x, axes.YExcursion(mm + 5), p.curves[1].style.colour)) << f << " Hz";
    }
}

TEST(PlotPng, DecodesAt1200By800WithTheCurvesInPlace) {
    TempFolder dir;
    const PlotRequest p = LevelAndExcursion();
    ASSERT_TRUE(WritePlot(p, dir / "p.png").ok());
    const RgbPicture pic = ReadPng(dir / "p.png");
    ASSERT_EQ(pic.width, 1200);
    ASSERT_EQ(pic.height, 800);
    ExpectCurvesInPicture(p, pic);
}

#ifdef TVK_PDFTOPPM
TEST(PlotPdf, RendersWithTheCurvesInPlace) {
    TempFolder dir;
    const PlotRequest p = LevelAndExcursion();
    ASSERT_TRUE(WritePlot(p, dir / "p.pdf").ok());
    EXPECT_EQ(ReadFile(dir / "p.pdf").substr(0, 5), "%PDF-");
    const std::string cmd = std::string(TVK_PDFTOPPM) + " -png -singlefile -scale-to-x 1200 -scale-to-y 800 '" +
                            (dir / "p.pdf") + "' '" + (dir / "page") + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const RgbPicture pic = ReadPng(dir / "page.png");
    ASSERT_EQ(pic.width, 1200);
    ASSERT_EQ(pic.height, 800);
    ExpectCurvesInPicture(p, pic);
}
#endif

// Guides and frequency marks are drawn where they belong and left out
// where they cannot be: outside the range, on an axis the plot lacks, not
// a number.  A level guide above the curves raises the level axis to it.
TEST(PlotSvg, GuidesAndFrequencyMarks) {
    struct Case {
        const char* name;
        bool with_excursion;
        PlotGuide guide;
        PlotFrequencyMark mark;
        size_t guides, marks;
    } cases[] = {
        {"both inside", true, {PlotAxis::Excursion, 5, "XLIN 5 mm"}, {30, "FLM 30 Hz"}, 1, 1},
        {"level guide above the curves", false, {PlotAxis::Level, 120, "limit"}, {1000, "top"}, 1, 1},
        {"no excursion axis", false, {PlotAxis::Excursion, 5, "XLIN"}, {5, "below the range"}, 0, 0},
        {"not numbers", true, {PlotAxis::Level, NAN, "nan"}, {INFINITY, "inf"}, 0, 0},
    };
    for (const Case& c : cases) {
        PlotRequest p = LevelAndExcursion();
        if (!c.with_excursion) p.curves.pop_back();
        p.guides.push_back(c.guide);
        p.frequency_marks.push_back(c.mark);
        TempFolder dir;
        ASSERT_TRUE(WritePlot(p, dir / "p.svg").ok()) << c.name;
        const xml::Document doc = xml::Parse(ReadFile(dir / "p.svg"));
        ASSERT_EQ(doc.error, "") << c.name;
        const auto guides = PathsOfClass(doc, "guide");
        EXPECT_EQ(guides.size(), c.guides) << c.name;
        EXPECT_EQ(PathsOfClass(doc, "frequency-mark").size(), c.marks) << c.name;
        const auto texts = Texts(doc);
        EXPECT_EQ(std::count(texts.begin(), texts.end(), c.guide.label), std::ptrdiff_t(c.guides)) << c.name;
        EXPECT_EQ(std::count(texts.begin(), texts.end(), c.mark.label), std::ptrdiff_t(c.marks)) << c.name;
        if (c.guides == 1) {
            const PlotAxes axes = BuildPlotScene(p).axes;
            const double y = c.guide.axis == PlotAxis::Level ? axes.YLevel(c.guide.value) : axes.YExcursion(c.guide.value);
            const auto piece = PathPieces(guides[0].attributes.at("d"));
            EXPECT_NEAR(piece[0][0].y, y, 0.01) << c.name;
            EXPECT_GE(y, axes.frame.top) << c.name;
        }
    }
}

TEST(XmlCheck, BrokenDocumentsAreCaught) {
    // One fault each: crossed tags, an unquoted attribute, an unknown entity, two roots, a tag
    // left open, a bare less-than sign in an attribute, and text before the root. The SVG tests
    // rely on the parser reporting an error for documents like these.
    for (const char* bad : {"<a><b></a></b>", "<a x=1/>", "<a>&bogus;</a>", "<a/><b/>", "<a>", "<a x=\"<\"/>",
                            "text<a/>"})
        EXPECT_NE(xml::Parse(bad).error, "") << bad;
    // The opposite check: a declaration, a named and a numeric entity and a final newline are all
    // valid and must pass.
    EXPECT_EQ(xml::Parse("<?xml version=\"1.0\"?>\n<a x=\"1\"><b/>t&amp;&#38;</a>\n").error, "");
}

}  // namespace
}  // namespace tvk

namespace tvk {
namespace {

const SceneLine* CurveLine(const PlotScene& scene, const std::string& id) {
    for (const SceneItem& item : scene.items)
        if (const auto* line = std::get_if<SceneLine>(&item); line && line->id == id) return line;
    return nullptr;
}

// A phase that wraps from -180 to 180 degrees once is drawn in two pieces,
// none of them crossing the axis from one end to the other; without the
// wrap the same values are one line with the jump in it.
TEST(PlotScene, AWrappingCurveIsBrokenWhereItWraps) {
    const auto phase = [](float f) { return std::remainder(-90.0f * std::log2(f / 10.0f), 360.0f); };
    for (const float wraps : {360.0f, 0.0f}) {
        PlotRequest p;
        p.title = "phase";
        p.level_top = 180;
        p.level_bottom = -180;
        p.curves.push_back({"Phase", PlotAxis::Level, CurveStyleFor(0), phase, wraps});
        const PlotScene scene = BuildPlotScene(p);
        const SceneLine* line = CurveLine(scene, "curve-1");
        ASSERT_NE(line, nullptr);
        // The steepest segment, in pixels up or down a pixel across: the
        // phase falls 90 degrees an octave, a wrap drawn across is near upright.
        double steepest = 0;
        for (const auto& piece : line->pieces)
            for (size_t i = 1; i < piece.size(); ++i)
                steepest = std::max(steepest, std::abs(piece[i].y - piece[i - 1].y) /
                                                  std::max(1e-9, piece[i].x - piece[i - 1].x));
        if (wraps > 0) {
            EXPECT_GE(line->pieces.size(), 2u);
            EXPECT_LT(steepest, 5);
        } else {
            EXPECT_GT(steepest, 50);
        }
        EXPECT_EQ(scene.axes.level.step, 30);  // 360 degrees parted evenly
    }
}

// A subtitle wider than the canvas stands in lines broken between its
// items, and the frame moves down to make room for them.
TEST(PlotScene, ALongSubtitleIsBrokenBetweenItsItems) {
    PlotRequest p = LevelAndExcursion();
    const double top = BuildPlotScene(p).axes.frame.top;
    p.subtitle += "   with absorbent VBF 30.0 l, FCF 45.58 Hz   --highpass butterworth:2:15 --linkwitz 45:0.7:25:0.707 "
                  "--peq 60:2:-3   and some more words that make it long";
    const PlotScene scene = BuildPlotScene(p);
    std::vector<std::string> lines;
    for (const SceneItem& item : scene.items)
        if (const auto* t = std::get_if<SceneText>(&item);
            t && t->size == 17 && t->anchor == TextAnchor::Middle && !t->bold && t->y < scene.axes.frame.top)
            lines.push_back(t->text);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("Closed box   VB 30 l", 0), 0u);
    std::string joined;
    for (const std::string& l : lines) joined += (joined.empty() ? "" : "   ") + l;
    EXPECT_EQ(joined, p.subtitle);
    EXPECT_GT(scene.axes.frame.top, top);
}

}  // namespace
}  // namespace tvk
