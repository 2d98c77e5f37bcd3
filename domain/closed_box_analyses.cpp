#include "domain/closed_box_analyses.h"

#include <cmath>

#include "domain/design_systems.h"
#include "domain/model_response.h"

namespace tvk {

namespace {


bool Positive(double x) { return std::isfinite(x) && x > 0; }
bool NotNegative(double x) { return std::isfinite(x) && x >= 0; }

}  // namespace

ClosedBoxValues ClosedBoxValuesOf(const ClosedBox& b, const Driver& d, const RatedValues& rated) {
    ClosedBoxValues v;
    v.FC = b.F[0];
    v.QTC = b.Q[0];
    v.FCF = b.F[1];
    v.QTCF = b.Q[1];
    v.QMC = b.QMC;
    v.QMCF = b.QMCF;
    v.RE = d.RE;
    v.RA = b.RA;
    v.BL = d.BL;
    v.MSKG = d.MSKG;
    v.PMAX = b.PMAX;
    v.FLM = b.FLM;
    v.SPLA = b.SPLA;
    v.rated = rated;
    return v;
}

bool Plausible(const ClosedBoxValues& v) {
    for (double x : {v.FC, v.QTC, v.FCF, v.QTCF, v.QMC, v.QMCF, v.RE, v.BL, v.MSKG, v.PMAX})
        if (!Positive(x)) return false;
    return NotNegative(v.RA) && NotNegative(v.FLM) && std::isfinite(v.SPLA) && Plausible(v.rated);
}

double HighPassMinus3dB(double fc, double q) {
    const double g = std::pow(10.0, -0.3);
    const double a = 1 - g, b = g * (2 - 1 / (q * q)), c = -g;
    const double w = (-b + std::sqrt(b * b - 4 * a * c)) / (2 * a);
    return fc * std::sqrt(w);
}

BoxResponse ClosedBoxResponse(const ClosedBoxValues& v, Absorbent which) {
    return ResponseOf(ClosedBoxSystem(v, which), false);
}

std::optional<PassBandEdge> ClosedBoxEdge(const ClosedBoxValues& v, Absorbent which) {
    // Without the coil's inductance the box is the second-order high-pass
    // itself, and its one -3 dB point has a closed form.
    if (!v.rated.LE) {
        const bool with = which == Absorbent::With;
        const double f3 = with ? HighPassMinus3dB(v.FCF, v.QTCF) : HighPassMinus3dB(v.FC, v.QTC);
        return PassBandEdge{f3, {f3}};
    }
    return PassBandEdgeOf(ClosedBoxResponse(v, which));
}

std::optional<ClosedBoxAnalyses> AnalyseClosedBox(const ClosedBoxValues& v) {
    if (!Plausible(v)) return std::nullopt;
    auto analyse = [&](Absorbent which) {
        const BoxResponse box = ClosedBoxResponse(v, which);
        return ClosedBoxBox{ClosedBoxEdge(v, which), PeakGroupDelay(box), ImpedanceFeaturesOf(box),
                            MaxSplLimitsOf(box)};
    };
    const ClosedBoxAnalyses a{analyse(Absorbent::Without), analyse(Absorbent::With)};
    for (const ClosedBoxBox& b : {a.without, a.with})
        if (!b.edge || !AllFinite(b.edge) || !AllFinite(b.group_delay) || !AllFinite(b.impedance) ||
            !AllFinite(b.max_spl))
            return std::nullopt;
    return a;
}

}  // namespace tvk
