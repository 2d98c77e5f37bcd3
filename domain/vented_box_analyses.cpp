/*
 * Gathers a vented design's values into one record, checks them and runs the response analyses on
 * them. AnalyseVentedBox tests the inputs before building the model, draws its figures from one
 * search over that model, then tests the results, so the caller gets a complete set or nothing. A
 * port of negative length does not stop the analysis; it only leaves out the port speed.
 */
#include "domain/vented_box_analyses.h"

#include <cmath>

#include "domain/design_systems.h"
#include "domain/model_response.h"
#include "domain/model_search.h"

namespace tvk {

namespace {


bool Positive(double x) { return std::isfinite(x) && x > 0; }
bool NotNegative(double x) { return std::isfinite(x) && x >= 0; }

}  // namespace

VentedBoxValues VentedBoxValuesOf(const Driver& d, const VentedBox& box, const VentedBoxProject& p,
                                  const RatedValues& rated) {
    VentedBoxValues v;
    v.FS = d.FS;
    v.QT = p.QT;
    v.QMS = d.QMS;
    v.QES = d.QES;
    v.QL = box.QL;
    v.VB = box.VB;
    v.VAS = d.VAS;
    v.FB = box.FB;
    v.DT = box.DT;
    v.LT = box.LT;
    v.SD = d.SD;
    v.RE = d.RE;
    v.RA = p.RA;
    v.BL = d.BL;
    v.MSKG = d.MSKG;
    v.PMAX = p.PMAX;
    v.FLM = p.FLM;
    v.SPLA = p.SPLA;
    v.rated = rated;
    return v;
}

bool Plausible(const VentedBoxValues& v) {
    // LT is missing here because a negative length is accepted; it need only be finite, while RA
    // and FLM may also be 0.
    for (double x : {v.FS, v.QT, v.QMS, v.QES, v.QL, v.VB, v.VAS, v.FB, v.DT, v.SD, v.RE, v.BL, v.MSKG, v.PMAX})
        if (!Positive(x)) return false;
    return NotNegative(v.RA) && NotNegative(v.FLM) && std::isfinite(v.LT) && std::isfinite(v.SPLA) &&
           Plausible(v.rated);
}

bool PortBuildable(const VentedBoxValues& v) { return v.LT >= 0; }

BoxResponse VentedBoxResponse(const VentedBoxValues& v) { return ResponseOf(VentedBoxSystem(v), PortBuildable(v)); }

std::optional<VentedBoxAnalyses> AnalyseVentedBox(const VentedBoxValues& v) {
    if (!Plausible(v)) return std::nullopt;
    const AcousticModel m(VentedBoxSystem(v));
    const ModelSearch box(m);
    VentedBoxAnalyses a;
    a.edge = box.Edge();
    if (a.edge) {
        a.F3_CURVE = a.edge->F3_CURVE;
        // Read from the model at the exact edge, in ms; without an edge it stays empty.
        a.GD_AT_F3 = m.At(a.edge->F3_CURVE).group_delay_s * 1000;
    }
    a.group_delay = box.GroupDelay();
    if (PortBuildable(v)) a.port_speed = box.PortSpeed(kRear);
    a.impedance = box.Impedance();
    a.max_spl = box.MaxSpl();
    // An empty GD_AT_F3 passes, but one that is not finite discards the whole result.
    if (!AllFinite(a.edge) || (a.GD_AT_F3 && !std::isfinite(*a.GD_AT_F3)) || !AllFinite(a.group_delay) ||
        !AllFinite(a.port_speed) || !AllFinite(a.impedance) || !AllFinite(a.max_spl))
        return std::nullopt;
    return a;
}

}  // namespace tvk
