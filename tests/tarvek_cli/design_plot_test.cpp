// --plot: the designs' graphs as files; each curve gives, at a few
// frequencies, what the design's own functions give there.
#include <gtest/gtest.h>

#include <cmath>

#include "domain/high_pass.h"
#include "design/closed_procedure.h"
#include "design/driver_preparation.h"
#include "design/reflex_procedure.h"
#include "programs/tarvek_cli/design_plot.h"
#include "tests/tarvek_cli/design_fixture.h"

namespace tvk::cli::test {
namespace {

int Count(const std::string& text, const std::string& piece) {
    int n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

StoredDriver Sample(int code) {
    StoredDriver s;
    s.record = SampleDrivers()[size_t(code - 1)];
    s.model = "SAMPLE";
    return s;
}

TEST(DesignPlot, ClosedBoxCurvesAreItsResponses) {
    const float pi = ComputePi();
    const StoredDriver s = Sample(3);
    const Driver d = PrepareClosedBoxDriver(DriverOf(s.record), pi, 0);
    ClosedInputs in;
    in.PMAX = 100;
    in.FLM = 30;
    in.VB = 50;
    in.RA = 0.5f;
    const ClosedBox b = DesignClosedBox(d, in, pi).design();
    const PlotRequest plot = ClosedBoxPlot({}, 3, s, b);
    ASSERT_EQ(plot.curves.size(), 2u);
    for (int i = 0; i < 2; ++i)
        for (float f : {15.0f, 45.0f, 300.0f})
            EXPECT_FLOAT_EQ(plot.curves[size_t(i)].value(f), b.SPLA + 20 * std::log10(HighPassMagnitude(f, b.F[size_t(i)], b.Q[size_t(i)], 0)));
    ASSERT_EQ(plot.markers.size(), 1u);  // the -3 dB point lies 3 dB under the level with RA
    EXPECT_NEAR(plot.curves[0].value(plot.markers[0].frequency), b.SPLA - 3, 0.01);
    EXPECT_NE(plot.title.find("3  SAMPLE"), std::string::npos);
}

TEST(DesignPlot, ReflexCurvesMeetTheDesignsFigures) {
    const float pi = ComputePi();
    const StoredDriver s = Sample(3);
    const Driver d = PrepareReflexBoxDriver(DriverOf(s.record), pi, 0);
    ReflexInputs in;
    in.PMAX = 100;
    in.FLM = 40;  // the excursion's hump above the tuning lies above FLM
    in.alignment = Alignment::B4;
    const ReflexResult r = DesignReflexBox(d, in, pi).design();
    ASSERT_TRUE(r.excursion);
    const PlotRequest plot = ReflexBoxPlot({}, 3, s, d, in, r);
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
    EXPECT_FLOAT_EQ(plot.curves[2].value(40), r.series.SPLA + 20 * std::log10(HighPassMagnitude(40, r.closed.FC, r.closed.QTC, 0)));
    ASSERT_EQ(plot.markers.size(), 1u);
    EXPECT_EQ(plot.markers[0].frequency, r.box.F3);
}

TEST(DesignPlot, FilesFromTheCommandLine) {
    testing::TempDir dir;
    MemoryRecordFile unused;
    SampleArchive(dir, unused);
    Outcome o = Tarvek(dir, {"closed", "3", "--pmax", "100", "--flm", "30", "--vb", "50", "--plot", dir / "c.svg"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(Count(testing::ReadFile(dir / "c.svg"), "class=\"curve\""), 2);
    o = Tarvek(dir, {"reflex", "3", "--pmax", "100", "--flm", "30", "--align", "B4", "--plot", dir / "r.svg", "--from",
                     "20", "--to", "200"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(Count(testing::ReadFile(dir / "r.svg"), "class=\"curve\""), 4);

    struct Bad {
        std::vector<std::string> extra;
        int status;
        std::string message;
    };
    const Bad kBad[] = {
        {{"--plot", dir / "c.gif"}, 2, "must end in .svg, .pdf or .png"},
        {{"--plot", dir / "c.png", "--from", "200", "--to", "100"}, 2, "--from below --to"},
        {{"--plot", dir / "no/such/folder/c.png"}, 1, "no/such/folder"},
    };
    for (const Bad& b : kBad) {
        std::vector<std::string> args = {"closed", "3", "--pmax", "100", "--flm", "30", "--vb", "50"};
        args.insert(args.end(), b.extra.begin(), b.extra.end());
        o = Tarvek(dir, args);
        EXPECT_EQ(o.status, b.status) << b.message;
        EXPECT_NE(o.err.find(b.message), std::string::npos) << o.err;
    }
    o = Tarvek(dir, {"closed", "3", "--pmax", "100", "--flm", "30", "--vb", "20:40:10", "--plot", dir / "x.png"});
    EXPECT_EQ(o.status, 2);
}

}  // namespace
}  // namespace tvk::cli::test
