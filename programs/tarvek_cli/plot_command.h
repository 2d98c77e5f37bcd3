// tarvek plot: designs kept by --save made again and drawn in one graph,
// each in a colour and dash of its own, the legend naming each.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "service/design_driver.h"
#include "service/design_overlay.h"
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

// The four designers making a saved design again as their commands make
// it, for the service's overlay; a refusal's reason is the lines the
// command tells, without the last line end.
service::Remakers CommandRemakers();

}  // namespace tvk::cli
