/*
 * Makes a design graph in two stages, first the plot in memory and then its file, with a message
 * and false if either fails.
 */
#include "programs/tarvek_cli/design_plot.h"

#include "service/messages.h"

namespace tvk::cli {

using service::Shown;

bool WriteDesignPlot(const PlotRequest& plot, const std::string& file, std::ostream& err) {
    const PlotOutcome outcome = WritePlotFile(plot, file);
    if (!outcome.ok()) {
        err << "tarvek: " << Shown(outcome.message) << "\n";
        return false;
    }
    return true;
}

bool WriteDesignGraph(GraphKind kind, const std::vector<GraphDesign>& designs, const PlotRange& range,
                      const std::string& file, std::ostream& err) {
    const GraphOutcome graph = DesignGraph(kind, designs, range.from, range.to);
    // A refusal returns before WriteDesignPlot is called, so no file is written for it.
    if (!graph.ok()) {
        err << "tarvek: --graph " << GraphKindName(kind) << ": " << Shown(graph.refusal) << "\n";
        return false;
    }
    return WriteDesignPlot(graph.plot, file, err);
}

}  // namespace tvk::cli
