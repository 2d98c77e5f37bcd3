// The graph of a closed-box design that the plot and terminal benchmarks
// draw and show: the box's response with and without absorbent lining.
#pragma once

#include <cmath>

#include "plot/response_plot.h"
#include "tests/support/memory/test_platform.h"

namespace tvk {

// The second-order high-pass of a closed box.
struct ClosedBoxCurve {
    float fc, q;
    float operator()(float f) const {
        float v = f / fc;
        return std::fabs(v * v / std::sqrt((v * v - 1.0f) * (v * v - 1.0f) + v * v / (q * q)));
    }
};

// Open the graph, trace both curves and capture it.
inline void DrawClosedBoxGraph(ResponsePlot& plot) {
    PlotScales s = plot.OpenPlot(" RISPOSTA IN FREQUENZA SENZA/CON ASSORBENTE ACUSTICO ", 93.28f);
    plot.TraceCurve(ClosedBoxCurve{80.0f, 1.0097f}, s.y0);
    plot.TraceCurve(ClosedBoxCurve{80.0f, 0.8062f}, s.y0);
    plot.CapturePlot();
}

// The graph drawn once, kept for the benchmarks that only show it.
inline const Picture& DrawnClosedBoxGraph() {
    static TestPlatform t;
    static PictureStore store;
    static ResponsePlot plot(t.platform, store);
    static bool drawn = (DrawClosedBoxGraph(plot), true);
    (void)drawn;
    return plot.screen();
}

}  // namespace tvk
