// tarvek bandpass: a band-pass box for a driver of the archive.  The 4th
// order: a sealed rear chamber VR behind the driver and a vented front
// chamber VF tuned to FB, heard through its port alone; set by hand or
// from the gain and the passband's ripple wanted.  The 6th order: both
// chambers vented, to FBR and FBF, both ports heard.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "programs/tarvek_cli/model_design.h"

namespace tvk::cli {

// The columns a range shows unless told: the box, its band and its gain,
// what the cone and the port do at PMAX.
inline const std::vector<std::string> kBandPassRangeColumns = {"VR",      "VF",      "FB",   "F3_LOW",
                                                               "F3_HIGH", "GAIN_DB", "XMAX", "VP_MAX"};

struct BandPassOptions : ModelOptions {
    std::string order = "4";
    std::string vr, vf, fb, fbr, fbf, dt, dt_rear;  // "" when not given
    std::string gain, s;                            // a 4th order from targets
};

// One design, or with one numeric input given as FROM:TO:STEP a table of
// the designs.  Exit status 0 designed, 1 refused or failed, 2 bad usage.
int RunBandPass(const BandPassOptions& o, std::ostream& out, std::ostream& err);

// The part of the design of `o` made in memory, the bytes the command
// writes for --json, --plot FILE.svg, --curves FILE.json or --save
// FILE.json (a range: its --json alone); what is only told goes on
// `notices`.
service::ServiceResult<std::string> BandPassAnswer(const BandPassOptions& o, service::DesignPart part, std::ostream& notices);

// The design of the options as the graphs draw it.
service::ServiceResult<std::vector<GraphDesign>> BandPassGraphDesigns(const BandPassOptions& o, std::ostream& notices);

}  // namespace tvk::cli
