#include "programs/tvkreflx/reflex_graph.h"

#include <array>

#include "design/reflex_procedure.h"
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

bool HasExcursion(int type) { return type == kGraphExcursion || type == kGraphFourCurves; }
bool HasClosedBox(int type) { return type == kGraphClosed || type == kGraphFourCurves; }

constexpr ReflexGraphPlaces kGraphPlaces{
    .box_coefficients = reflex_places::kBoxCoefficients,
    .response = reflex_places::kReflexResponse,
    .excursion_scale = reflex_places::kExcursionScale,
    .excursion = reflex_places::kReflexExcursion,
    .search = reflex_places::kExcursionSearch,
    .closed_box = reflex_places::kClosedBox,
    .closed_response = reflex_places::kClosedResponse,
    .closed_excursion = reflex_places::kClosedExcursion,
};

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

    const GraphedReflexBox graphed{w.box, w.QT, w.series.RTOT, w.project.PMAX, w.project.FLM};
    const ReflexGraphCurves curves{.excursion = HasExcursion(type), .closed = HasClosedBox(type)};
    const ReflexGraphFindings found = TraceReflexGraph(
        w.driver, graphed, w.pi, curves, scales.y0, kGraphPlaces,
        [&](ReflexCurve which, CurveValue h, float row, const ReflexGraphFindings& so_far) {
            // The project takes the raised FLM as the excursion curve is
            // drawn, and keeps it should a later step fail.
            if (which == ReflexCurve::Excursion) {
                w.ExcursionFlag = true;
                w.project.FLM = so_far.FLM;
            }
            plot.TraceCurve(h, row);
        });
    if (curves.excursion) {
        if (found.excursion) w.excursion = *found.excursion;
        else w.ExcursionFlag = false;  // FLM beyond the last sample: nothing to report
    }
    if (found.closed) w.closed = *found.closed;
}

}  // namespace tvk
