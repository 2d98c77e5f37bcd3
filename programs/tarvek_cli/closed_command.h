// tarvek closed: TVKCLOSE's closed box for a driver of the archive, one
// design or one a step of a volume or resonance range, with the analyses
// beyond its panel.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "design/build_chain.h"
#include "plot_file/design_graph.h"
#include "service/design_driver.h"

namespace tvk::cli {

struct ClosedOptions {
    std::string archive;
    int lock_wait_ms = 5000;
    const service::DriverSource* source = nullptr;  // the drivers from there in place of the archive file
    int code = 0;
    std::string pmax, flm;  // pmax "" when --volts gives the drive
    std::string fc, vb;  // exactly one: a value or FROM:TO:STEP
    std::string ra = "0";
    bool json = false;
    std::string columns;                   // a range's table: NAME,NAME,... ("" for the result panel's)
    std::string plot;                      // a .svg, .pdf or .png file, or ""
    std::string from = "10", to = "1000";  // the plot's and the curves' frequency range, Hz
    service::AnalysisOptions analysis;
    BuildChainTexts extra;  // the drivers and the signal chain, as given
    // The most threads a range's rows are worked out on (never more than
    // the cores); 1 keeps them on the caller's.
    unsigned most_threads = 8;
};

// Exit status 0 designed, 1 refused or failed, 2 an option that is not a
// number or a range, or outputs that do not go with a range.
int RunClosed(const ClosedOptions& o, std::ostream& out, std::ostream& err);

// The part of the design of `o` made in memory, the bytes the command
// writes for --json, --plot FILE.svg, --curves FILE.json or --save
// FILE.json; a range's JSON beyond `most_steps` designs is TooLarge.  What
// is only told (a side file not used) goes on `notices`.
service::ServiceResult<std::string> ClosedAnswer(const ClosedOptions& o, service::DesignPart part, long most_steps,
                                        std::ostream& notices);

// The designs of the options as the graphs draw them, one a step of a
// range (at most 12); Refused when a step failed (told on `notices`).
service::ServiceResult<std::vector<GraphDesign>> ClosedGraphDesigns(const ClosedOptions& o, std::ostream& notices);

}  // namespace tvk::cli
