#include "programs/tvkclose/closed_box_graph.h"

#include <cmath>

#include "programs/tvkclose/design_screens.h"
#include "programs/tvkclose/places.h"
#include "core/checked_math.h"

namespace tvk {

float HighPassMagnitude(float f, float fr, float q, int place) {
    const float v = Div(f, fr, place);
    const float v2 = Mul(v, v, place);
    const float d = Fin(v2 - 1.0f, place);
    const float root = Sqrt(Add(Mul(d, d, place), Div(v2, Mul(q, q, place), place), place), place);
    return std::fabs(Div(v2, root, place));
}

void DrawClosedBoxGraph(ClosedBoxDesign& w) {
    try {
        w.plot.place = close_places::kCurve;
        const PlotScales s = w.plot.OpenPlot(kClosedBoxGraphTitle, w.box.SPLA, w.graph_flag);
        for (int i = 0; i < 2; ++i) {
            const float fr = w.box.F[i], q = w.box.Q[i];
            auto h = [fr, q](float f) { return HighPassMagnitude(f, fr, q, close_places::kCurve); };
            w.plot.TraceCurve(h, s.y0);
        }
        w.plot.CapturePlot();
    } catch (const Failure&) {
        // The plot cleared the text screen: bring the results back so that
        // the trap's message stands on the program's screen.
        w.plot.Abandon();
        RedrawResultScreen(w);
        throw;
    }
}

void FinishGraphDisplay(ClosedBoxDesign& w) {
    w.plot.LeavePlot();
    RedrawResultScreen(w);
}

}  // namespace tvk
