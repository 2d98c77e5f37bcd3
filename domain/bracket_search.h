// The searches of domain/curve_search.h on a coarse scan: the curve's
// values at a few points a decade bracket each extreme and each crossing,
// and the bracket is then narrowed by Brent's parabolic search (an
// extreme) or by the Illinois form of false position (a crossing), which
// reach the dense scan's digits in a dozen values where bisection and the
// golden section take sixty.  The curve is any callable, inlined: no
// allocation and no call through a pointer per point.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "domain/curve_search.h"

namespace tvk {

// A band's coarse scan: its ends and the grid's points strictly inside,
// with the curve's values there.
struct CoarseScan {
    static constexpr int kCapacity = 64;
    std::array<double, kCapacity> f{};
    std::array<double, kCapacity> v{};
    int n = 0;
    void Add(double at, double value) {
        if (n < kCapacity) f[size_t(n)] = at, v[size_t(n)] = value, ++n;
    }
};

namespace bracket {

// What the coarse scan already knows of a bracket: its ends and a point
// between them at least as extreme as both, with their values.
struct Bracket {
    double a = 0, ga = 0, m = 0, gm = 0, b = 0, gb = 0;
};

// Brent's search for the extreme of g (sign +1 highest, -1 lowest) in
// [a, b] on the logarithmic axis, to 1e-9 of the frequency (the value is
// then exact to about 1e-18: far below any digit shown).  With a known
// point inside, the first step is the parabola through the three.
template <class G>
CurvePoint NarrowExtreme(const G& g, const Bracket& k, bool seeded, double sign) {
    constexpr double kGolden = 0.3819660112501051;
    constexpr double kTol = 1e-9;
    const auto at = [&](double t) { return -sign * g(std::exp(t)); };  // minimised
    double lo = std::log(k.a), hi = std::log(k.b);
    double x, w, v, fx, fw, fv, d = 0, e = 0;
    if (seeded) {
        x = std::log(k.m), w = lo, v = hi;
        fx = -sign * k.gm, fw = -sign * k.ga, fv = -sign * k.gb;
        e = hi - lo;  // lets the first step be parabolic
    } else {
        x = w = v = lo + kGolden * (hi - lo);
        fx = fw = fv = at(x);
    }
    for (int k_ = 0; k_ < 100; ++k_) {
        const double mid = (lo + hi) / 2, tol2 = 2 * kTol;
        if (std::abs(x - mid) <= tol2 - (hi - lo) / 2) break;
        bool golden = true;
        if (std::abs(e) > kTol) {
            double r = (x - w) * (fx - fv), q = (x - v) * (fx - fw), p = (x - v) * q - (x - w) * r;
            q = 2 * (q - r);
            if (q > 0) p = -p;
            else q = -q;
            const double last = e;
            e = d;
            if (std::abs(p) < std::abs(0.5 * q * last) && p > q * (lo - x) && p < q * (hi - x)) {
                d = p / q;
                // The parabola through the three best points puts the
                // extreme within the tolerance of x: a smooth curve's
                // extreme is there.
                if (std::abs(d) < kTol) break;
                const double u = x + d;
                if (u - lo < tol2 || hi - u < tol2) d = x < mid ? kTol : -kTol;
                golden = false;
            }
        }
        if (golden) {
            e = (x < mid ? hi : lo) - x;
            d = kGolden * e;
        }
        const double u = x + (std::abs(d) >= kTol ? d : (d > 0 ? kTol : -kTol));
        const double fu = at(u);
        if (fu <= fx) {
            (u < x ? hi : lo) = x;
            v = w, fv = fw, w = x, fw = fx, x = u, fx = fu;
        } else {
            (u < x ? lo : hi) = u;
            if (fu <= fw || w == x) {
                v = w, fv = fw, w = u, fw = fu;
            } else if (fu <= fv || v == x || v == w) {
                v = u, fv = fu;
            }
        }
    }
    return {std::exp(x), -sign * fx};
}

// The frequency at which g passes `level` between a (its value ga) and b
// (gb) on the other side: the point on b's side within 1e-13 of the
// crossing on the logarithmic axis.
template <class G>
double NarrowCrossing(const G& g, double level, double a, double ga, double b, double gb) {
    const bool after = gb >= level;
    double ta = std::log(a), tb = std::log(b);
    double ha = ga - level, hb = gb - level;
    int kept = 0;  // which end stayed last time: -1 a, +1 b
    for (int k = 0; k < 100 && std::abs(tb - ta) > 1e-13; ++k) {
        double t = (ta * hb - tb * ha) / (hb - ha);
        const double lo = std::min(ta, tb), hi = std::max(ta, tb);
        if (!(t > lo && t < hi)) t = (ta + tb) / 2;
        const double gt = g(std::exp(t));
        if ((gt >= level) == after) {
            tb = t, hb = gt - level;
            if (kept == -1) ha /= 2;  // Illinois: the stale end's weight halved
            kept = -1;
        } else {
            ta = t, ha = gt - level;
            if (kept == +1) hb /= 2;
            kept = +1;
        }
    }
    return std::exp(tb);
}

}  // namespace bracket

// The highest (sign +1) or lowest (-1) point of the scanned band: every
// local extreme of the scan is narrowed between its neighbours, since two
// peaks of nearly the same height may trade places between the coarse
// points and the fine ones (one far below the best, by a fifth of the
// best's size, cannot rise above it between two points 10 a decade apart
// on a curve of a lumped system); an extreme at an end of the band stays
// there when narrowing cannot beat it.
template <class G>
CurvePoint ScanExtreme(const CoarseScan& s, const G& g, double sign) {
    const auto value = [&](int i) { return sign * s.v[size_t(i)]; };
    int best = 0;
    for (int i = 1; i < s.n; ++i)
        if (value(i) > value(best)) best = i;
    CurvePoint p{s.f[size_t(best)], s.v[size_t(best)]};
    for (int i = 0; i < s.n; ++i) {
        const bool local = (i == 0 || value(i) >= value(i - 1)) && (i + 1 == s.n || value(i) >= value(i + 1));
        if (!local || value(i) < value(best) - 0.2 * std::abs(s.v[size_t(best)])) continue;
        const int a = std::max(i - 1, 0), b = std::min(i + 1, s.n - 1);
        const bool inside = a < i && i < b;
        const CurvePoint narrowed = bracket::NarrowExtreme(
            g, {s.f[size_t(a)], s.v[size_t(a)], s.f[size_t(i)], s.v[size_t(i)], s.f[size_t(b)], s.v[size_t(b)]}, inside,
            sign);
        if (sign * narrowed.value > sign * p.value) p = narrowed;
    }
    return p;
}

// Local peaks as LocalPeaks finds them, on the scan.
template <class G>
std::vector<CurvePoint> ScanPeaks(const CoarseScan& s, const G& g) {
    constexpr double kLeastProminence = 1e-3;
    const auto& v = s.v;
    const auto lowest_towards = [&](int i, int step) {
        double low = v[size_t(i)];
        for (int j = i + step; j >= 0 && j < s.n && v[size_t(j)] <= v[size_t(i)]; j += step)
            low = std::min(low, v[size_t(j)]);
        return low;
    };
    std::vector<CurvePoint> peaks;
    for (int i = 1; i + 1 < s.n; ++i) {
        const double here = v[size_t(i)];
        if (!(here > v[size_t(i - 1)] && here >= v[size_t(i + 1)])) continue;
        const double prominence = here - std::max(lowest_towards(i, -1), lowest_towards(i, +1));
        if (prominence > kLeastProminence * std::abs(here))
            peaks.push_back(bracket::NarrowExtreme(g,
                                                   {s.f[size_t(i - 1)], v[size_t(i - 1)], s.f[size_t(i)], here,
                                                    s.f[size_t(i + 1)], v[size_t(i + 1)]},
                                                   true, +1));
    }
    return peaks;
}

// Every crossing of `level` along the scan, as Crossings finds them.
template <class G>
std::vector<LevelCrossing> ScanCrossings(const CoarseScan& s, const G& g, double level) {
    std::vector<LevelCrossing> found;
    if (s.n == 0) return found;
    bool above = s.v[0] >= level;
    for (int i = 1; i < s.n; ++i) {
        if ((s.v[size_t(i)] >= level) == above) continue;
        above = !above;
        found.push_back({bracket::NarrowCrossing(g, level, s.f[size_t(i - 1)], s.v[size_t(i - 1)], s.f[size_t(i)],
                                                 s.v[size_t(i)]),
                         above});
    }
    return found;
}

}  // namespace tvk
