#include "programs/tvkreflx/reflex_graph.h"

#include <array>

#include "design/reflex_procedure.h"
#include "domain/high_pass.h"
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
float ExcursionScaleOf(const ReflexDesign& w, float F) {
    return ExcursionScaleAt(w.driver, w.project.PMAX, w.series.RTOT, F, w.pi, reflex_places::kExcursionScale);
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
        const float X0 = ExcursionScaleOf(w, w.driver.FS);
        w.ExcursionFlag = true;
        w.project.FLM = SearchedMusicLimit(w.project.FLM);
        plot.TraceCurve([&](float f) { return ReflexExcursion(box, f, X0, reflex_places::kReflexExcursion); },
                        kExcursionRow);
        // The peak along the same samples as the curve just drawn.
        const std::optional<ExcursionPeak> peak = SearchLargestExcursion(
            box, X0, w.project.FLM, reflex_places::kReflexExcursion, reflex_places::kExcursionSearch);
        if (peak) w.excursion = *peak;
        else w.ExcursionFlag = false;  // FLM beyond the last sample: nothing to report
    }
    if (HasClosedBox(type)) {
        w.closed = ClosedBoxOfSameVolume(w.driver, w.series.RTOT, w.box.VB, reflex_places::kClosedBox);
        const float FC = w.closed.FC, QTC = w.closed.QTC;
        plot.TraceCurve([&](float f) { return HighPassMagnitude(f, FC, QTC, reflex_places::kClosedResponse); },
                        scales.y0);
    }
    if (type == kGraphFourCurves) {
        const float FC = w.closed.FC, QTC = w.closed.QTC;
        const float X0 = ExcursionScaleOf(w, FC);
        plot.TraceCurve([&](float f) { return ClosedExcursion(FC, QTC, f, X0, reflex_places::kClosedExcursion); },
                        kExcursionRow);
    }
}

}  // namespace tvk
