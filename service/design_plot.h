// A design's graph, or several designs overlaid, drawn in memory over the
// frequency range asked for: the designs as the graphs draw them, and the
// document as SVG, PDF or PNG bytes.  The front ends write or send it.
#pragma once
#include <string>
#include <vector>

#include "design/design_analyses.h"
#include "design/reflex_procedure.h"
#include "domain/closed_box.h"
#include "plot_file/design_graph.h"
#include "plot_file/plot_file.h"
#include "service/design_driver.h"

namespace tvk::service {

struct PlotRange {
    float from = 10, to = 1000;  // Hz
};

// The range of --from and --to: 1 Hz <= from < to <= 100 kHz; BadInput
// otherwise.
DesignFault ReadFrequencyRange(const std::string& from, const std::string& to, PlotRange& range);

// The range, and a file that must end in .svg, .pdf or .png; BadInput
// otherwise.
DesignFault ReadPlotRequest(const std::string& file, const std::string& from, const std::string& to,
                            PlotRange& range);

// The kind --graph names; BadInput otherwise.
DesignFault ReadGraphKind(const std::string& name, GraphKind& kind);

// TVKCLOSE's design as the graphs draw it: the boxes without and with
// absorbent, F3_CURVE of the first, FLM marked.
GraphDesign ClosedGraphDesign(int code, const DesignDriver& stored, const ClosedBox& b,
                              const std::vector<DesignBoxCurves>& curves, const DesignAnalyses& a,
                              const RatedValues& rated);

// TVKREFLX's design: the reflex box and the closed box of the same volume,
// the alignment's own F3 in the title and F3_CURVE on the reflex response,
// FLM marked.
GraphDesign ReflexGraphDesign(int code, const DesignDriver& stored, const ReflexInputs& in, const ReflexResult& r,
                              const std::vector<DesignBoxCurves>& curves, const DesignAnalyses& a,
                              const RatedValues& rated);

// The graph of `kind` of one design or of several overlaid, as a document
// of `format` in memory; Refused when the designs have no such graph.
ServiceResult<std::string> DesignGraphDocument(GraphKind kind, const std::vector<GraphDesign>& designs,
                                               const PlotRange& range, PlotFormat format);

}  // namespace tvk::service
