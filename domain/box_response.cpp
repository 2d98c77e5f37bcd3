/*
 * Reads band edges, peaks, power limits and a table of curves off a box given as functions of
 * frequency. AddCoilInductance wraps those functions with the coil's effect, so it has to run
 * before the analyses that should include it. The analyses search the curves for crossings and
 * extremes, and return nothing where the feature or the rating they need is absent. AllFinite then
 * tells whether a result holds an infinity or NaN, while CurveSamples refuses such a table itself.
 */
#include "domain/box_response.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/physical_constants.h"
#include "domain/octave_grid.h"

namespace tvk {

namespace {

SPolynomial Sum(const SPolynomial& a, const SPolynomial& b) {
    SPolynomial s{std::vector<double>(std::max(a.c.size(), b.c.size()), 0.0)};
    for (size_t k = 0; k < a.c.size(); ++k) s.c[k] += a.c[k];
    for (size_t k = 0; k < b.c.size(); ++k) s.c[k] += b.c[k];
    return s;
}

// x s^shift p(s).
SPolynomial Scaled(const SPolynomial& p, double x, size_t shift = 0) {
    // The leading zeros raise each power of s by `shift`, since c[k] belongs to s^k: 3 + 2s with x
    // = 5 and shift 1 becomes 0 + 15s + 10s².
    SPolynomial s{std::vector<double>(shift, 0.0)};
    for (double c : p.c) s.c.push_back(x * c);
    return s;
}

}  // namespace

// Each response is replaced by a lambda that holds the former one and the polynomials by value, so
// nothing refers to the arguments after the return. A second call would apply a further factor on
// top of the first rather than replace it.
void AddCoilInductance(BoxResponse& box, const SPolynomial& num, const SPolynomial& den, double RTOT, double LE_H) {
    const SPolynomial without = Sum(Scaled(den, RTOT), num);
    const SPolynomial with = Sum(without, Scaled(den, LE_H, 1));
    const auto k = [without, with](double f) { return ValueAt(without, f) / ValueAt(with, f); };
    box.transfer = [h = box.transfer, k](double f) { return h(f) * k(f); };
    box.excursion_mm = [x = box.excursion_mm, k](double f) { return x(f) * std::abs(k(f)); };
    // An empty port_speed has to stay empty: wrapped, it would test as present and throw when
    // called.
    if (box.port_speed) box.port_speed = [v = box.port_speed, k](double f) { return v(f) * std::abs(k(f)); };
    box.group_delay_s = [g = box.group_delay_s, without, with](double f) {
        return g(f) + PhaseDelay(with, f) - PhaseDelay(without, f);
    };
}

bool Plausible(const RatedValues& rated) {
    for (const std::optional<double>& x : {rated.XLIN, rated.PE, rated.LE})
        if (x && !(std::isfinite(*x) && *x > 0)) return false;
    return true;
}

double ExcursionScaleMm(double BL, double PMAX, double RTOT, double MSKG, double F) {
    // sqrt(8 PMAX) is the r.m.s. voltage and sqrt(2) makes it a peak: 50 W gives 20 V, or 28.3 V
    // peak. Force over stiffness is in metres, hence the factor 1000 at the end.
    const double force = std::sqrt(2.0) * BL * std::sqrt(8 * PMAX) / RTOT;
    const double stiffness = 4 * std::numbers::pi * std::numbers::pi * F * F * MSKG;
    return force / stiffness * 1000;
}

double LevelDb(const BoxResponse& box, double f) { return 20 * std::log10(std::abs(box.transfer(f))); }

double SplAtPmaxDb(const BoxResponse& box, double f) {
    return box.SPLA + 10 * std::log10(box.PMAX) + LevelDb(box, f);
}

std::optional<double> ThermalLimitW(const BoxResponse& box) {
    if (!box.rated.PE) return std::nullopt;
    // 60 W rated into 4 ohm allows 60 × 4 / 8 = 30 W on the scale of PMAX.
    return *box.rated.PE * box.ZN / double(kRatingLoadOhms);
}

namespace {

// The highest frequency at which the level rises through `level` dB, the
// crossings up to it in `below`.
std::optional<double> HighestRise(const BoxResponse& box, double level, double from, double to,
                                  std::vector<double>* below = nullptr) {
    const std::vector<LevelCrossing> all = Crossings([&](double f) { return LevelDb(box, f); }, level, from, to);
    // Searching from the top finds the last rise first. `below` is filled only on success and ends
    // with that rise, which makes F3_CURVE the last entry of the crossings.
    for (size_t i = all.size(); i-- > 0;) {
        if (!all[i].rising) continue;
        if (below)
            for (size_t j = 0; j <= i; ++j) below->push_back(all[j].f);
        return all[i].f;
    }
    return std::nullopt;
}

}  // namespace

std::optional<PassBandEdge> PassBandEdgeOf(const BoxResponse& box) {
    PassBandEdge e;
    const std::optional<double> f3 = HighestRise(box, -3, kImpedanceFrom, kImpedanceTo, &e.crossings);
    if (!f3) return std::nullopt;
    e.F3_CURVE = *f3;
    return e;
}

std::optional<GroupDelayPeak> PeakGroupDelay(const BoxResponse& box) {
    // The band where the level is within the window: from where it last
    // rises into it (or 10 Hz, when it is already there) to where it
    // next falls out of it (or 1 kHz).
    const double window = -kGroupDelayLevelWindow;
    const Curve level = [&](double f) { return LevelDb(box, f); };
    double from = kGroupDelayFrom, to = kGroupDelayTo;
    // Without a rise the band can only start at 10 Hz, and only if the level there is already
    // within the window; the negated test also refuses NaN.
    if (const std::optional<double> rise = HighestRise(box, window, kGroupDelayFrom, kGroupDelayTo))
        from = *rise;
    else if (!(level(from) >= window))
        return std::nullopt;
    for (const LevelCrossing& c : Crossings(level, window, from, kGroupDelayTo))
        if (!c.rising && c.f > from) {
            to = c.f;
            break;
        }
    if (!(from < to)) return std::nullopt;
    const CurvePoint p = HighestPoint(box.group_delay_s, from, to);
    return GroupDelayPeak{p.value * 1000, p.f};
}

ImpedanceFeatures ImpedanceFeaturesOf(const BoxResponse& box) {
    const Curve magnitude = [&](double f) { return std::abs(box.impedance(f)); };
    ImpedanceFeatures z;
    for (const CurvePoint& p : LocalPeaks(magnitude, kImpedanceFrom, kImpedanceTo)) z.Z_PEAKS.push_back({p.f, p.value});
    if (!z.Z_PEAKS.empty()) {
        const CurvePoint low = LowestPoint(magnitude, z.Z_PEAKS.back().f, kImpedanceTo);
        z.Z_MIN = ImpedancePoint{low.f, low.value};
    }
    return z;
}

std::optional<PortSpeedPeak> PeakPortSpeed(const BoxResponse& box) {
    // FLM at or above 1 kHz leaves nothing to search, and the negated test treats NaN the same
    // way. The floor of 1 Hz keeps the search from starting at 0 Hz.
    if (!box.port_speed || !(box.FLM < kAnalysisTop)) return std::nullopt;
    const CurvePoint p = HighestPoint(box.port_speed, std::max(box.FLM, 1.0), kAnalysisTop);
    return PortSpeedPeak{p.value, p.f, p.value > kPortNoiseSpeed};
}

std::optional<MaxSplLimits> MaxSplLimitsOf(const BoxResponse& box) {
    if (!box.rated.XLIN || !(box.FLM < kAnalysisTop)) return std::nullopt;
    const double xlin = *box.rated.XLIN;
    const CurvePoint x = HighestPoint(box.excursion_mm, std::max(box.FLM, 1.0), kAnalysisTop);
    // Excursion grows with voltage, thus with the square root of power: XLIN 5 mm against 10 mm at
    // PMAX allows a quarter of PMAX. The largest excursion therefore gives the lowest P_X.
    const double ratio = xlin / x.value;
    return MaxSplLimits{x.value, x.f, box.PMAX * ratio * ratio, x.value > xlin};
}

std::optional<double> ExcursionLimitedPower(const BoxResponse& box, double f) {
    if (!box.rated.XLIN) return std::nullopt;
    const double ratio = *box.rated.XLIN / box.excursion_mm(f);
    return box.PMAX * ratio * ratio;
}

std::optional<double> MaxSplDb(const BoxResponse& box, double f) {
    const std::optional<double> px = ExcursionLimitedPower(box, f);
    if (!px) return std::nullopt;
    // The smallest limit rules: with PMAX 100 W, P_X 25 W and 30 W from PE, the level is reckoned
    // at 25 W, 6 dB below that at PMAX.
    double power = std::min(box.PMAX, *px);
    if (const std::optional<double> pe = ThermalLimitW(box)) power = std::min(power, *pe);
    return box.SPLA + 10 * std::log10(power) + LevelDb(box, f);
}

namespace {

bool Finite(double x) { return std::isfinite(x); }
bool Finite(const std::optional<double>& x) { return !x || std::isfinite(*x); }

bool Finite(const CurveSample& s) {
    return Finite(s.f) && Finite(s.level_db) && Finite(s.spl_db) && Finite(s.excursion_mm) &&
           Finite(s.group_delay_ms) && Finite(s.impedance_ohm) && Finite(s.impedance_deg) &&
           Finite(s.phase_deg) && Finite(s.radiator_excursion_mm) && Finite(s.port_speed_ms) && Finite(s.max_spl_db);
}

}  // namespace

// An absent result counts as finite, here and in the overloads below that take an optional.
bool AllFinite(const std::optional<GroupDelayPeak>& g) { return !g || (Finite(g->GD_PEAK) && Finite(g->GD_PEAK_F)); }

bool AllFinite(const std::optional<PassBandEdge>& e) {
    if (!e) return true;
    for (double f : e->crossings)
        if (!Finite(f)) return false;
    return Finite(e->F3_CURVE);
}

bool AllFinite(const ImpedanceFeatures& z) {
    for (const ImpedancePoint& p : z.Z_PEAKS)
        if (!Finite(p.f) || !Finite(p.ohm)) return false;
    return !z.Z_MIN || (Finite(z.Z_MIN->f) && Finite(z.Z_MIN->ohm));
}

bool AllFinite(const std::optional<PortSpeedPeak>& p) {
    return !p || (Finite(p->VP_MAX) && Finite(p->VP_MAX_F));
}

bool AllFinite(const std::optional<MaxSplLimits>& m) {
    return !m || (Finite(m->XMAX) && Finite(m->XMAX_F) && Finite(m->P_XLIN));
}

std::optional<std::vector<CurveSample>> CurveSamples(const BoxResponse& box, double from, double to) {
    std::vector<CurveSample> rows;
    for (double f : OctaveGrid(from, to)) {
        CurveSample s;
        s.f = f;
        s.level_db = LevelDb(box, f);
        s.spl_db = SplAtPmaxDb(box, f);
        s.excursion_mm = box.excursion_mm(f);
        s.group_delay_ms = box.group_delay_s(f) * 1000;
        const std::complex<double> z = box.impedance(f);
        s.impedance_ohm = std::abs(z);
        s.impedance_deg = std::arg(z) * 180 / std::numbers::pi;
        s.phase_deg = std::arg(box.transfer(f)) * 180 / std::numbers::pi;
        if (box.port_speed) s.port_speed_ms = box.port_speed(f);
        s.max_spl_db = MaxSplDb(box, f);
        // One bad value drops the whole table, not just its row, so a caller does not get one with
        // gaps.
        if (!Finite(s)) return std::nullopt;
        rows.push_back(s);
    }
    return rows;
}

}  // namespace tvk
