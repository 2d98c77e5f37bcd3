// The --plot of the design commands and of tarvek plot: a design's graph,
// or several designs overlaid, as an SVG, PDF or PNG file over the
// frequency range asked for.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "design/design_analyses.h"
#include "design/reflex_procedure.h"
#include "domain/closed_box.h"
#include "plot_file/design_graph.h"
#include "plot_file/plot_file.h"
#include "service/design_driver.h"

namespace tvk::cli {

struct PlotRange {
    float from = 10, to = 1000;  // Hz
};

// The range of --from and --to: 1 Hz <= from < to <= 100 kHz; BadInput
// otherwise.
service::DesignFault ReadFrequencyRange(const std::string& from, const std::string& to, PlotRange& range);

// The range, and a file that must end in .svg, .pdf or .png; BadInput
// otherwise.
service::DesignFault ReadPlotRequest(const std::string& file, const std::string& from, const std::string& to,
                            PlotRange& range);

// The kind --graph names; BadInput otherwise.
service::DesignFault ReadGraphKind(const std::string& name, GraphKind& kind);

// TVKCLOSE's design as the graphs draw it: the boxes without and with
// absorbent, F3_CURVE of the first, FLM marked.
GraphDesign ClosedGraphDesign(int code, const service::DesignDriver& stored, const ClosedBox& b,
                              const std::vector<DesignBoxCurves>& curves, const DesignAnalyses& a,
                              const RatedValues& rated);

// TVKREFLX's design: the reflex box and the closed box of the same volume,
// the alignment's own F3 in the title and F3_CURVE on the reflex response,
// FLM marked.
GraphDesign ReflexGraphDesign(int code, const service::DesignDriver& stored, const ReflexInputs& in, const ReflexResult& r,
                              const std::vector<DesignBoxCurves>& curves, const DesignAnalyses& a,
                              const RatedValues& rated);

// The graph of `kind` of one design or of several overlaid, as a document
// of `format` in memory; Refused when the designs have no such graph.
service::ServiceResult<std::string> DesignGraphDocument(GraphKind kind, const std::vector<GraphDesign>& designs,
                                               const PlotRange& range, PlotFormat format);

// Draws the graph of `kind` of one design or of several overlaid and
// writes it; false with a message (a graph refused, a file not written).
bool WriteDesignGraph(GraphKind kind, const std::vector<GraphDesign>& designs, const PlotRange& range,
                      const std::string& file, std::ostream& err);

// Writes a plot; false with a message naming the file.
bool WriteDesignPlot(const PlotRequest& plot, const std::string& file, std::ostream& err);

}  // namespace tvk::cli
