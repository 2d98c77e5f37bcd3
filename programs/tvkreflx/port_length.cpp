#include "programs/tvkreflx/port_length.h"

#include "design/reflex_procedure.h"
#include "programs/tvkreflx/places.h"
#include "toolkit/number_format.h"

namespace tvk {

namespace {

// The port length's text when the tube would be too short to build.
constexpr std::string_view kNotRealizablePort = " IRR. ";

}  // namespace

void UpdatePortLength(ReflexDesign& w) {
    const PortLength port = ComputePortLength(w.box.DT, w.box.FB, w.box.VB, reflex_places::kPortLength);
    w.box.LT = port.LT;
    w.LTText = port.realizable ? NumText(port.LT) : std::string(kNotRealizablePort);
}

}  // namespace tvk
