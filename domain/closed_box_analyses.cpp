#include "domain/closed_box_analyses.h"

#include <cmath>
#include <numbers>

#include "domain/data_sheet_derivation.h"
#include "domain/s_polynomial.h"

namespace tvk {

namespace {

constexpr double kPi = std::numbers::pi;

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
    const bool with = which == Absorbent::With;
    const double fc = with ? v.FCF : v.FC, q = with ? v.QTCF : v.QTC, qm = with ? v.QMCF : v.QMC;
    const double t = 1 / (2 * kPi * fc);
    const SPolynomial d{{1, t / q, t * t}};
    const double x0 = ExcursionScaleMm(v.BL, v.PMAX, v.RE + v.RA, v.MSKG, fc);  // the box resonance's stiffness
    const double rms = 2 * kPi * fc * v.MSKG / qm;
    const double cmt = 1 / ((2 * kPi * fc) * (2 * kPi * fc) * v.MSKG);
    const double le = v.rated.LE.value_or(0) / 1000;

    BoxResponse box;
    box.transfer = [d, t](double f) {
        const double w = 2 * kPi * f;
        return -(w * t) * (w * t) / ValueAt(d, f);
    };
    box.group_delay_s = [d](double f) { return PhaseDelay(d, f); };
    box.excursion_mm = [d, x0](double f) { return x0 / std::abs(ValueAt(d, f)); };
    box.impedance = [v, rms, cmt, le](double f) {
        const std::complex<double> jw{0, 2 * kPi * f};
        const std::complex<double> motional = v.BL * v.BL / (rms + jw * v.MSKG + 1.0 / (jw * cmt));
        return v.RE + jw * le + motional;
    };
    box.PMAX = v.PMAX;
    box.SPLA = v.SPLA;
    box.FLM = v.FLM;
    box.ZN = NominalImpedanceOf(float(v.RE));
    box.rated = v.rated;
    // BL^2 / (RMS + s MSKG + 1 / (s CMT)) = BL^2 CMT s / (MSKG CMT s^2 + RMS CMT s + 1).
    if (v.rated.LE)
        AddCoilInductance(box, {{0, v.BL * v.BL * cmt}}, {{1, rms * cmt, v.MSKG * cmt}}, v.RE + v.RA, le);
    return box;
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
