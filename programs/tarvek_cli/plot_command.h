// tarvek plot: designs kept by --save made again and drawn in one graph,
// each in a colour and dash of its own, the legend naming each.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "service/design_driver.h"
#include "service/service_error.h"

namespace tvk::cli {

struct PlotOptions {
    std::string archive;
    int lock_wait_ms = 5000;
    const service::DriverSource* source = nullptr;  // the drivers from there in place of the archive file
    std::vector<std::string> designs;  // files --save wrote
    std::string graph = "level";
    std::string plot;                  // a .svg, .pdf or .png file
    std::string from = "10", to = "1000";
};

// Exit status 0 drawn, 1 a design refused or failed or the file not
// written, 2 bad usage (more than 12 designs among them).  Designs without
// the graph's quantity are told on `err` and left out while another has
// it; none having it is refused.
int RunPlot(const PlotOptions& o, std::ostream& out, std::ostream& err);

// The SVG of the designs `texts` (each a design as --save writes it, in
// the legend's order, named "design 1", ... in messages) made again and
// drawn over `o`'s graph and range, in memory; `o.designs` and `o.plot`
// are not used.  A design made again for a driver changed since is drawn,
// and told on `notices`.  Designs without the graph's quantity (a closed
// box's port air speed) are left out while another has it, their places
// (from 0) in `not_drawn`.
service::ServiceResult<std::string> OverlayAnswer(const PlotOptions& o, const std::vector<std::string>& texts,
                                         std::ostream& notices, std::vector<size_t>* not_drawn = nullptr);

}  // namespace tvk::cli
