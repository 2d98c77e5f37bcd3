// The --plot of the design commands and of tarvek plot: the graph the
// service draws, written to the SVG, PDF or PNG file the user named.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "plot_file/plot_file.h"
#include "service/design_plot.h"

namespace tvk::cli {

using service::ClosedGraphDesign;
using service::DesignGraphDocument;
using service::PlotRange;
using service::ReadFrequencyRange;
using service::ReadGraphKind;
using service::ReadPlotRequest;
using service::ReflexGraphDesign;

// Draws the graph of `kind` of one design or of several overlaid and
// writes it; false with a message (a graph refused, a file not written).
bool WriteDesignGraph(GraphKind kind, const std::vector<GraphDesign>& designs, const PlotRange& range,
                      const std::string& file, std::ostream& err);

// Writes a plot; false with a message naming the file.
bool WriteDesignPlot(const PlotRequest& plot, const std::string& file, std::ostream& err);

}  // namespace tvk::cli
