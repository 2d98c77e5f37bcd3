#include "programs/tvkreflx/reflex_graph.h"

#include <array>

#include "domain/excursion_scale.h"
#include "domain/high_pass.h"
#include "domain/series_resistance.h"
#include "domain/vented_box_curves.h"
#include "programs/tvkreflx/places.h"

namespace tvk {

namespace {

// The title's text before and after the alignment type.
struct TitleParts {
    std::string_view head;  // alone when there is no type to name
    std::string_view tail;
};

constexpr std::array<TitleParts, 4> kTitles{{
    {"RISPOSTA IN FREQUENZA REFLEX", ""},
    {"RISPOSTA ED ESCURSIONE REFLEX", ""},
    {"RISPOSTA REFLEX", " E CHIUSA"},
    {"RISP. ED ESC. REFLEX", " E CHIUSA"},
}};

// The 85 dB and 75 dB rows also read as excursions: 15.8 mm and 5 mm.
constexpr std::array<LevelLabel, 2> kExcursionLabels{{{85, "16mm"}, {75, "5 mm"}}};

constexpr float kExcursionRow = 132.0f;  // the row of 5 mm

bool HasExcursion(int type) { return type == kGraphExcursion || type == kGraphFourCurves; }
bool HasClosedBox(int type) { return type == kGraphClosed || type == kGraphFourCurves; }

// The excursion scale at full power against the stiffness of a cone of the
// driver's mass resonating at F.
float ExcursionScaleAt(const ReflexDesign& w, float F) {
    constexpr int place = reflex_places::kExcursionScale;
    const float stiffness = Stiffness(w.pi, F, w.driver.MSKG, place);
    const PeakForce force = PeakForceAt(w.project.PMAX, w.driver.BL, w.series.RTOT, place);
    return ExcursionScale(force.FPK, stiffness, place);
}

// The closed box of volume VB with the same driver and RA in series.
SealedBox ComparisonBox(const ReflexDesign& w) {
    constexpr int place = reflex_places::kClosedBox;
    const Driver& d = w.driver;
    const float QE = SeriesElectricalQ(d.QES, w.series.RTOT, d.RE, place);
    return SealedBoxOfVolume(d.VAS, d.FS, ParallelQ(d.QMS, QE, place), w.box.VB, place);
}

}  // namespace

std::string GraphTitle(const ReflexDesign& w, int type) {
    const TitleParts& t = kTitles[size_t(type - 1)];
    std::string title(t.head);
    if (w.state == DesignState::StandardAlignment) {
        title += ' ';
        title += AlignmentName(w.AlignmentType);
    }
    title += t.tail;
    return title;
}

void DrawGraph(ReflexDesign& w, int type) {
    ResponsePlot& plot = w.plot;
    plot.place = reflex_places::kPlot;
    w.ExcursionFlag = false;
    w.GraphFlag = true;
    const PlotScales scales = plot.OpenPlot(GraphTitle(w, type), w.series.SPLA, kExcursionLabels);

    const VentedBoxFilter box =
        MakeVentedBoxFilter(w.driver, w.box.VB, w.box.FB, w.box.QL, w.QT, w.pi, reflex_places::kBoxCoefficients);
    plot.TraceCurve([&](float f) { return ReflexResponse(box, f, reflex_places::kReflexResponse); }, scales.y0);

    if (HasExcursion(type)) {
        const float X0 = ExcursionScaleAt(w, w.driver.FS);
        w.ExcursionFlag = true;
        w.project.FLM = SearchedMusicLimit(w.project.FLM);
        ExcursionSearch search(w.project.FLM, scales.X(w.project.FLM));
        plot.TraceCurve([&](float f) { return ReflexExcursion(box, f, X0, reflex_places::kReflexExcursion); },
                        kExcursionRow, [&](int x, float f, float y) { search.Sample(x, f, y); });
        const std::optional<ExcursionPeak> peak = search.Finish(reflex_places::kExcursionSearch);
        if (peak) w.excursion = *peak;
        else w.ExcursionFlag = false;  // FLM beyond the last sample: nothing to report
    }
    if (HasClosedBox(type)) {
        w.closed = ComparisonBox(w);
        const float FC = w.closed.FC, QTC = w.closed.QTC;
        plot.TraceCurve([&](float f) { return HighPassMagnitude(f, FC, QTC, reflex_places::kClosedResponse); },
                        scales.y0);
    }
    if (type == kGraphFourCurves) {
        const float FC = w.closed.FC, QTC = w.closed.QTC;
        const float X0 = ExcursionScaleAt(w, FC);
        plot.TraceCurve([&](float f) { return ClosedExcursion(FC, QTC, f, X0, reflex_places::kClosedExcursion); },
                        kExcursionRow);
    }
}

}  // namespace tvk
