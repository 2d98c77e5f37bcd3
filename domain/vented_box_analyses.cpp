#include "domain/vented_box_analyses.h"

#include <cmath>
#include <numbers>

#include "domain/data_sheet_derivation.h"
#include "domain/s_polynomial.h"

namespace tvk {

namespace {

constexpr double kPi = std::numbers::pi;

bool Positive(double x) { return std::isfinite(x) && x > 0; }
bool NotNegative(double x) { return std::isfinite(x) && x >= 0; }

// D(s) of the box driven with total Q `qt`.
SPolynomial Denominator(const VentedBoxValues& v, double tb, double ts, double qt) {
    const double alfa = v.VAS / v.VB;
    const double a4 = tb * tb * ts * ts;
    const double a3 = tb * tb * ts / qt + ts * ts * tb / v.QL;
    const double a2 = (alfa + 1) * tb * tb + tb * ts / (qt * v.QL) + ts * ts;
    const double a1 = tb / v.QL + ts / qt;
    return {{1, a1, a2, a3, a4}};
}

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
    for (double x : {v.FS, v.QT, v.QMS, v.QES, v.QL, v.VB, v.VAS, v.FB, v.DT, v.SD, v.RE, v.BL, v.MSKG, v.PMAX})
        if (!Positive(x)) return false;
    return NotNegative(v.RA) && NotNegative(v.FLM) && std::isfinite(v.LT) && std::isfinite(v.SPLA) &&
           Plausible(v.rated);
}

bool PortBuildable(const VentedBoxValues& v) { return v.LT >= 0; }

BoxResponse VentedBoxResponse(const VentedBoxValues& v) {
    const double tb = 1 / (2 * kPi * v.FB), ts = 1 / (2 * kPi * v.FS);
    const SPolynomial d = Denominator(v, tb, ts, v.QT);
    const SPolynomial dm = Denominator(v, tb, ts, v.QMS);
    const SPolynomial n{{1, tb / v.QL, tb * tb}};
    const double a4 = d.c[4];
    const double x0 = ExcursionScaleMm(v.BL, v.PMAX, v.RE + v.RA, v.MSKG, v.FS);  // the driver's own stiffness
    const double dt = v.DT / 1000;
    const double port_area = kPi * dt * dt / 4;
    const double res = v.RE * v.QMS / v.QES;
    const double le = v.rated.LE.value_or(0) / 1000;

    BoxResponse box;
    box.transfer = [d, a4](double f) {
        const double w = 2 * kPi * f;
        return a4 * (w * w) * (w * w) / ValueAt(d, f);
    };
    box.group_delay_s = [d](double f) { return PhaseDelay(d, f); };
    box.excursion_mm = [d, n, x0](double f) { return x0 * std::abs(ValueAt(n, f)) / std::abs(ValueAt(d, f)); };
    if (PortBuildable(v))
        box.port_speed = [d, n, x0, sd = v.SD, port_area](double f) {
            const double x = x0 / 1000 * std::abs(ValueAt(n, f)) / std::abs(ValueAt(d, f));
            return 2 * kPi * f * sd * x / (std::abs(ValueAt(n, f)) * port_area);
        };
    box.impedance = [dm, n, ts, res, qms = v.QMS, re = v.RE, le](double f) {
        const std::complex<double> s{0, 2 * kPi * f};
        return re + s * le + res * (s * ts / qms) * ValueAt(n, f) / ValueAt(dm, f);
    };
    box.PMAX = v.PMAX;
    box.SPLA = v.SPLA;
    box.FLM = v.FLM;
    box.ZN = NominalImpedanceOf(float(v.RE));
    box.rated = v.rated;
    // The motional impedance RES (s TS / QMS) N(s) / D_M(s).
    if (v.rated.LE) {
        const double k = res * ts / v.QMS;
        AddCoilInductance(box, {{0, k * n.c[0], k * n.c[1], k * n.c[2]}}, dm, v.RE + v.RA, le);
    }
    return box;
}

std::optional<VentedBoxAnalyses> AnalyseVentedBox(const VentedBoxValues& v) {
    if (!Plausible(v)) return std::nullopt;
    const BoxResponse box = VentedBoxResponse(v);
    VentedBoxAnalyses a;
    a.edge = PassBandEdgeOf(box);
    if (a.edge) {
        a.F3_CURVE = a.edge->F3_CURVE;
        a.GD_AT_F3 = box.group_delay_s(a.edge->F3_CURVE) * 1000;
    }
    a.group_delay = PeakGroupDelay(box);
    a.port_speed = PeakPortSpeed(box);
    a.impedance = ImpedanceFeaturesOf(box);
    a.max_spl = MaxSplLimitsOf(box);
    if (!AllFinite(a.edge) || (a.GD_AT_F3 && !std::isfinite(*a.GD_AT_F3)) || !AllFinite(a.group_delay) ||
        !AllFinite(a.port_speed) || !AllFinite(a.impedance) || !AllFinite(a.max_spl))
        return std::nullopt;
    return a;
}

}  // namespace tvk
