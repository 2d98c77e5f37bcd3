// Designs kept by --save made again and overlaid in one graph, each in a
// colour and dash of its own, the legend naming each.  Making a saved
// design again is its designer's: the front end gives the designers.
#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "plot_file/design_graph.h"
#include "service/design_driver.h"
#include "service/design_plot.h"
#include "service/saved_design.h"
#include "service/service_error.h"

namespace tvk::service {

// The graph asked for and where the drivers are read.
struct OverlayRequest {
    std::string archive;
    int lock_wait_ms = 5000;
    const DriverSource* source = nullptr;  // the drivers from there in place of the archive file
    std::string graph = "level";
    std::string from = "10", to = "1000";
};

// A saved design made again: its graphs' designs and what its designer
// tells the user on the way (a side file not used), as lines.
struct RemadeDesign {
    std::vector<GraphDesign> designs;
    std::string notices;
};

// A designer making a saved design (named `name` in its reasons) again
// for the request's drivers.
using Remake = std::function<ServiceResult<RemadeDesign>(const OverlayRequest&, const SavedDesign&,
                                                         const std::string& name)>;

// The designer of each command a saved design names.
struct Remakers {
    Remake closed, reflex, bandpass, radiator;
};

// A design made again for a driver whose model is no longer the one saved.
struct DriverChanged {
    int code = 0;
    std::string now, saved;
};

// What is to be told of one saved design made again, in the designs' order.
struct RemadeNotice {
    std::string notices;                   // the designer's
    std::optional<DriverChanged> changed;  // drawn all the same
};

// The designs drawn over the range, and what is to be told: a design
// without the graph's quantity (a closed box's port air speed) is left out
// while another has it, its place (from 0) in `not_drawn`.
struct OverlayReport {
    GraphKind kind = GraphKind::Level;
    PlotRange range;
    std::vector<GraphDesign> designs;
    std::vector<RemadeNotice> remade;
    std::vector<size_t> not_drawn;
};

// The saved designs, each named `names[i]` in reasons and `stems[i]` in
// the legend ("1: ..."), made again and chosen for the request's graph;
// BadInput for more than one graph holds or a graph or range not taken,
// the designer's refusal for a design it cannot make again.
ServiceResult<OverlayReport> OverlaidDesigns(const OverlayRequest& request, const std::vector<SavedDesign>& saved,
                                             const std::vector<std::string>& names,
                                             const std::vector<std::string>& stems, const Remakers& remakers);

// The designs `texts` (each as --save writes it, named "design 1", ... in
// reasons and "1", ... in the legend) made again and drawn in one SVG.
ServiceResult<std::string> OverlaySvg(const OverlayRequest& request, const std::vector<std::string>& texts,
                                      const Remakers& remakers, OverlayReport& report);

// "NAME: driver 3 is now MODEL, not SAVED as when it was saved".
std::string DriverChangedText(const std::string& name, const DriverChanged& changed);

// "NAME: no port air speed (a box without a port): not drawn".
std::string NotDrawnText(const std::string& name, GraphKind kind);

}  // namespace tvk::service
