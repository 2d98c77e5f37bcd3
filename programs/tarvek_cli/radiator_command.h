// tarvek radiator: a box whose air is tuned by passive radiators (a cone
// without a motor) in place of a port, for a driver of the archive: the
// radiator's mass with the box's air and its suspension tune the box, the
// radiator's own resonance gives the response a notch below the tuning.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "programs/tarvek_cli/model_design.h"

namespace tvk::cli {

// The columns a range shows unless told: the box and its tuning, the mass
// that tunes it, where it starts to fall, what the cone and the radiator
// do at PMAX.
inline const std::vector<std::string> kRadiatorRangeColumns = {"VB",       "FB",   "NOTCH_F", "ADDED_MASS",
                                                               "F3_CURVE", "XMAX", "XPR_MAX"};

struct RadiatorOptions : ModelOptions {
    std::string align;                // QB3, B4 or C4; "" for a box set by hand
    std::string vb, sp, mmp, cmp, fp, qmp, count = "1", added_mass, fb, xmax_pr;  // "" when not given
};

// One design, or with one numeric input given as FROM:TO:STEP a table of
// the designs.  Exit status 0 designed, 1 refused or failed, 2 bad usage.
int RunRadiator(const RadiatorOptions& o, std::ostream& out, std::ostream& err);

// The part of the design of `o` made in memory, the bytes the command
// writes for --json, --plot FILE.svg, --curves FILE.json or --save
// FILE.json (a range: its --json alone); what is only told goes on
// `notices`.
service::ServiceResult<std::string> RadiatorAnswer(const RadiatorOptions& o, service::DesignPart part, std::ostream& notices);

// The design of the options as the graphs draw it.
service::ServiceResult<std::vector<GraphDesign>> RadiatorGraphDesigns(const RadiatorOptions& o, std::ostream& notices);

}  // namespace tvk::cli
