#include "programs/tvkclose/closed_box_graph.h"

#include "domain/high_pass.h"
#include "programs/tvkclose/design_screens.h"
#include "programs/tvkclose/places.h"

namespace tvk {

void DrawClosedBoxGraph(ClosedBoxDesign& w) {
    try {
        w.plot.place = close_places::kCurve;
        w.graph_flag = true;
        const PlotScales s = w.plot.OpenPlot(kClosedBoxGraphTitle, w.box.SPLA);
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
