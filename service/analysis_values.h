// The analyses of a design as the command writes them: named values after
// the panel's, in the listing and in JSON.
#pragma once
#include <vector>

#include "design/design_analyses.h"
#include "service/result_text.h"

namespace tvk::service {

// Which keys a design has: F3F_CURVE for a closed box, the port's for a
// reflex box, P_XLIN and XLIN_EXCEEDED only with XLIN known; F3_CROSSINGS
// only for a response that crosses -3 dB more than once.  With LE the
// impedance's lowest point is a minimum of its own, and told as one.
struct AnalysisKeys {
    bool closed = false;
    bool xlin = false;
    bool le = false;
};

// The values in their order; `a` null for a design that could not be
// computed (every value null).  A value the analyses could not give is
// null, one the design does not have is left out.
std::vector<NamedValue> AnalysisValues(const DesignAnalyses* a, const AnalysisKeys& keys);

}  // namespace tvk::service
