#include "domain/closed_box_analyses.h"

#include <cmath>

#include "domain/design_systems.h"
#include "domain/model_response.h"
#include "domain/model_search.h"

namespace tvk {

namespace {


bool Positive(double x) { return std::isfinite(x) && x > 0; }
bool NotNegative(double x) { return std::isfinite(x) && x >= 0; }

}  // namespace

ClosedBoxValues ClosedBoxValuesOf(const ClosedBox& b, const Driver& d, const RatedValues& rated) {
    ClosedBoxValues v;
    // F is filled by ComputeExcursion and QMC and QMCF by ComputeBoxQ, so both must have run on
    // the box before this.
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

namespace {

// The frequency at which the high-pass reaches the power ratio g below its
// pass band (the positive root of the quadratic in w^2 / wc^2).
double HighPassAt(double fc, double q, double g) {
    const double a = 1 - g, b = g * (2 - 1 / (q * q)), c = -g;
    const double w = (-b + std::sqrt(b * b - 4 * a * c)) / (2 * a);
    return fc * std::sqrt(w);
}

double Clamp(double f, double lo, double hi) { return f < lo ? lo : f > hi ? hi : f; }

// The group delay's peak within the level's window: the high-pass rises
// through -10 dB once and never falls back, and its group delay rises to
// its one peak (when 1 / q^2 < 3) and falls after it.
std::optional<GroupDelayPeak> HighPassDelayPeak(const AcousticModel& m, double fc, double q) {
    const double window = std::pow(10.0, -kGroupDelayLevelWindow / 10);
    double from = kGroupDelayFrom;
    const double rise = HighPassAt(fc, q, window);
    if (rise > kGroupDelayTo) return std::nullopt;
    if (rise > from) from = rise;
    const double a2 = 1 / (q * q);
    const double f = a2 < 3 ? Clamp(fc * std::sqrt(std::sqrt(4 - a2) - 1), from, kGroupDelayTo) : from;
    return GroupDelayPeak{m.At(f).group_delay_s * 1000, f};
}

ImpedanceFeatures ResonanceImpedance(const AcousticModel& m, double fc) {
    const auto z = [&](double f) { return std::abs(m.AtWithoutPhase(f).impedance); };
    ImpedanceFeatures features;
    if (!(fc > kImpedanceFrom && fc < kImpedanceTo)) return features;  // the band's ends are never peaks
    const double peak = z(fc), top = z(kImpedanceTo);
    // A peak only when it stands out of both ends, as the search counts one.
    if (!(peak - std::max(z(kImpedanceFrom), top) > 1e-3 * peak)) return features;
    features.Z_PEAKS.push_back({fc, peak});
    features.Z_MIN = ImpedancePoint{kImpedanceTo, top};
    return features;
}

std::optional<MaxSplLimits> HighPassExcursion(const AcousticModel& m, double fc, double q) {
    const AcousticSystem& s = m.system();
    if (!s.rated.XLIN || !(s.FLM < kAnalysisTop)) return std::nullopt;
    const double from = std::max(s.FLM, 1.0);
    const double peaked = 1 - 1 / (2 * q * q);
    const double f = peaked > 0 ? Clamp(fc * std::sqrt(peaked), from, kAnalysisTop) : from;
    const double x = m.AtWithoutPhase(f).excursion_mm, ratio = *s.rated.XLIN / x;
    return MaxSplLimits{x, f, s.PMAX * ratio * ratio, x > *s.rated.XLIN};
}

}  // namespace

double HighPassMinus3dB(double fc, double q) { return HighPassAt(fc, q, std::pow(10.0, -0.3)); }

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
    const AcousticModel m(ClosedBoxSystem(v, which));
    return ModelSearch(m).Edge();
}

ClosedBoxBox ClosedBoxSearches(const ClosedBoxValues& v, Absorbent which) {
    const AcousticModel m(ClosedBoxSystem(v, which));
    if (!v.rated.LE) {
        const bool with = which == Absorbent::With;
        const double fc = with ? v.FCF : v.FC, q = with ? v.QTCF : v.QTC;
        return ClosedBoxBox{ClosedBoxEdge(v, which), HighPassDelayPeak(m, fc, q), ResonanceImpedance(m, fc),
                            HighPassExcursion(m, fc, q)};
    }
    const ModelSearch box(m);
    return ClosedBoxBox{box.Edge(), box.GroupDelay(), box.Impedance(), box.MaxSpl()};
}

std::optional<ClosedBoxAnalyses> AnalyseClosedBox(const ClosedBoxValues& v) {
    if (!Plausible(v)) return std::nullopt;
    auto analyse = [&](Absorbent which) { return ClosedBoxSearches(v, which); };
    const ClosedBoxAnalyses a{analyse(Absorbent::Without), analyse(Absorbent::With)};
    for (const ClosedBoxBox& b : {a.without, a.with})
        if (!b.edge || !AllFinite(b.edge) || !AllFinite(b.group_delay) || !AllFinite(b.impedance) ||
            !AllFinite(b.max_spl))
            return std::nullopt;
    return a;
}

}  // namespace tvk
