#include "programs/tvkreflx/reflex_graph.h"

#include <array>

#include "programs/tvkreflx/places.h"
#include "programs/tvkreflx/port_excursion.h"
#include "programs/tvkreflx/reflex_curves.h"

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

}  // namespace

std::string GraphTitle(const ReflexDesign& w, int type) {
    const TitleParts& t = kTitles[size_t(type - 1)];
    std::string title(t.head);
    if (w.DesignState == kStandardAlignment) title += " " + w.AlignmentType;
    title += t.tail;
    return title;
}

void DrawGraph(ReflexDesign& w, int type) {
    ResponsePlot& plot = w.plot;
    plot.place = reflex_places::kPlot;
    w.ExcursionFlag = 0;
    w.GraphFlag = 1;
    const PlotScales scales = plot.OpenPlot(GraphTitle(w, type), w.SPLA, kExcursionLabels);

    const VentedBox box = MakeVentedBox(w);
    plot.TraceCurve([&](float f) { return ReflexResponse(box, f); }, scales.y0);

    if (HasExcursion(type)) {
        const float X0 = ExcursionScale(w, Stiffness(w.pi, w.driver.FS, w.driver.MSKG));
        ExcursionSearch search(w, scales);
        plot.TraceCurve([&](float f) { return ReflexExcursion(box, f, X0); }, kExcursionRow,
                        [&](int x, float f, float y) { search.Sample(x, f, y); });
        search.Finish();
    }
    if (HasClosedBox(type)) {
        ComputeClosedBox(w, box);
        const float FC = w.FC, QTC = w.QTC;
        plot.TraceCurve([&](float f) { return ClosedResponse(FC, QTC, f); }, scales.y0);
    }
    if (type == kGraphFourCurves) {
        const float FC = w.FC, QTC = w.QTC;
        const float X0 = ExcursionScale(w, Stiffness(w.pi, FC, w.driver.MSKG));
        plot.TraceCurve([&](float f) { return ClosedExcursion(FC, QTC, f, X0); }, kExcursionRow);
    }
}

}  // namespace tvk
