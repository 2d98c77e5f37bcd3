// tarvek reflex: TVKREFLX's reflex box for a driver of the archive, by a
// standard alignment or set by hand, with the analyses beyond its panel.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "design/build_chain.h"
#include "plot_file/design_graph.h"
#include "service/design_driver.h"

namespace tvk::cli {

struct ReflexOptions {
    std::string archive;
    int lock_wait_ms = 5000;
    const service::DriverSource* source = nullptr;  // the drivers from there in place of the archive file
    int code = 0;
    std::string pmax, flm, ra = "0";  // pmax "" when --volts gives the drive
    std::string align;           // QB3, B4 or C4; "" for a box set by hand
    std::string ql, vb, fb, dt;  // "" when not given
    bool json = false;
    std::string columns;         // a range's table: NAME,NAME,... ("" for the usual ones)
    std::string plot;
    std::string from = "10", to = "1000";
    service::AnalysisOptions analysis;
    BuildChainTexts extra;  // the drivers, the ports and the signal chain, as given
};

// One design, or, with one numeric input given as FROM:TO:STEP, one design
// a step in a table of the values a reader compares (JSON: an array of
// the designs).  Exit status 0 designed, 1 refused (an alignment that
// cannot be obtained included) or failed (a step of a range included), 2
// an option that is not a number.
int RunReflex(const ReflexOptions& o, std::ostream& out, std::ostream& err);

// The part of the design of `o` made in memory, the bytes the command
// writes for --json, --plot FILE.svg, --curves FILE.json or --save
// FILE.json; what is only told goes on `notices`.
service::ServiceResult<std::string> ReflexAnswer(const ReflexOptions& o, service::DesignPart part, std::ostream& notices);

// The design of the options as the graphs draw it.
service::ServiceResult<std::vector<GraphDesign>> ReflexGraphDesigns(const ReflexOptions& o, std::ostream& notices);

}  // namespace tvk::cli
