/*
 * Samples an acoustic model once on a fixed table of frequencies and answers questions about its
 * curves from that table. The constructor fills the rows; each query then names a column, cuts it
 * to a band with exact ends, and hands the samples to a scan together with a function that
 * evaluates the same quantity at any frequency. Column and function must therefore agree in unit
 * and sign. The queries do not change the rows, so their order is free.
 */
#include "domain/model_search.h"

#include <algorithm>
#include <cmath>

#include "domain/bracket_search.h"

namespace tvk {

namespace {

// Magnitudes from the squares: no hypot per point.
double Db(std::complex<double> h) { return 10 * std::log10(h.real() * h.real() + h.imag() * h.imag()); }
double Magnitude(std::complex<double> z) { return std::sqrt(z.real() * z.real() + z.imag() * z.imag()); }

// The band [from, to]: the table's rows in it, and its ends evaluated
// where they are no row.
template <class Rows, class Column, class G>
CoarseScan Band(const Rows& rows, double from, double to, const Column& column, const G& g) {
    CoarseScan s;
    const auto row_at = [&](double f) {
        // Exact equality is intended: a band end that is a row reuses its stored value, and any
        // other end costs one evaluation of the model.
        for (const auto& r : rows)
            if (r.f == f) return &r;
        // The cast gives both returns of the lambda the same pointer type, which its deduced
        // return type requires.
        return static_cast<decltype(&rows[0])>(nullptr);
    };
    const auto end = [&](double f) {
        const auto* r = row_at(f);
        s.Add(f, r ? column(*r) : g(f));
    };
    // The samples go in by rising frequency: first end, rows strictly between, last end. The
    // strict comparisons keep an end that is also a row from being added twice.
    end(from);
    for (const auto& r : rows)
        if (r.f > from && r.f < to) s.Add(r.f, column(r));
    end(to);
    return s;
}

}  // namespace

namespace {

// The rows' frequencies, the same for every model.
const std::array<double, ModelSearch::kRows>& RowFrequencies() {
    // Built on first use and then shared by every ModelSearch.
    static const std::array<double, ModelSearch::kRows> f = [] {
        std::array<double, ModelSearch::kRows> a{};
        // Row 0 is 1 Hz, row n is 10 Hz and row 2n is 100 Hz. On whole decades k / n is an integer
        // division, which keeps rounding out of the exponent so that the equality test in Band can
        // match.
        constexpr int n = ModelSearch::kPointsPerDecade;
        // The searches' band ends 1 Hz, 10 Hz, 1 kHz and 20 kHz are rows.
        for (int k = 0; k + 1 < ModelSearch::kRows; ++k)
            a[size_t(k)] = k % n == 0 ? std::pow(10.0, k / n) : std::pow(10.0, double(k) / n);
        // Stored outright, so that the last row equals kImpedanceTo exactly whatever the spacing
        // of the others.
        a.back() = kImpedanceTo;
        return a;
    }();
    return f;
}

}  // namespace

ModelSearch::ModelSearch(const AcousticModel& m) : m_(m) {
    const std::array<double, kRows>& frequencies = RowFrequencies();
    for (int k = 0; k < kRows; ++k) {
        Row& r = rows_[size_t(k)];
        r.f = frequencies[size_t(k)];
        // The phase is needed only for the group delay, so the other rows skip it. Their
        // group_delay_s is not meaningful, and GroupDelay reads that column only inside this band.
        const bool phase = r.f >= kGroupDelayFrom && r.f <= kGroupDelayTo;
        const ModelPoint p = phase ? m.At(r.f) : m.AtWithoutPhase(r.f);
        r.level_db = Db(p.transfer);
        r.group_delay_s = p.group_delay_s;
        r.impedance_ohm = Magnitude(p.impedance);
        r.excursion_mm = p.excursion_mm;
        r.port_speed = p.port_speed;
        r.radiator_mm = p.radiator_excursion_mm;
    }
}

std::optional<PassBandEdge> ModelSearch::Edge() const {
    const auto level = [&](double f) { return Db(m_.AtWithoutPhase(f, AcousticModel::kLevel).transfer); };
    const CoarseScan s = Band(rows_, kImpedanceFrom, kImpedanceTo, [](const Row& r) { return r.level_db; }, level);
    const std::vector<LevelCrossing> all = ScanCrossings(s, level, -3);
    // Walks down from the highest crossing to the last rising one. With 30 Hz rising, 45 falling,
    // 60 rising and 9000 falling, the edge is 60 and the crossings listed are 30, 45 and 60.
    for (size_t i = all.size(); i-- > 0;) {
        if (!all[i].rising) continue;
        PassBandEdge e;
        for (size_t j = 0; j <= i; ++j) e.crossings.push_back(all[j].f);
        e.F3_CURVE = all[i].f;
        return e;
    }
    return std::nullopt;
}

std::optional<GroupDelayPeak> ModelSearch::GroupDelay() const {
    // As PeakGroupDelay: the band where the level lies within the window.
    const double window = -kGroupDelayLevelWindow;
    const auto level = [&](double f) { return Db(m_.AtWithoutPhase(f, AcousticModel::kLevel).transfer); };
    const auto level_of = [](const Row& r) { return r.level_db; };
    // The band starts at the highest rise through the window, or at kGroupDelayFrom when there is
    // no rise but the level is already inside the window there; otherwise there is no group delay
    // to report.
    double from = kGroupDelayFrom, to = kGroupDelayTo;
    const CoarseScan band = Band(rows_, kGroupDelayFrom, kGroupDelayTo, level_of, level);
    const std::vector<LevelCrossing> all = ScanCrossings(band, level, window);
    const auto rise = std::find_if(all.rbegin(), all.rend(), [](const LevelCrossing& c) { return c.rising; });
    if (rise != all.rend())
        from = rise->f;
    else if (!(band.v[0] >= window))
        return std::nullopt;
    // The first fall after the start closes the band. The test c.f > from keeps a crossing found
    // at the start itself from closing it at once.
    for (const LevelCrossing& c : ScanCrossings(Band(rows_, from, kGroupDelayTo, level_of, level), level, window))
        if (!c.rising && c.f > from) {
            to = c.f;
            break;
        }
    if (!(from < to)) return std::nullopt;
    // Uses At, since AtWithoutPhase does not serve the group delay.
    const auto delay = [&](double f) { return m_.At(f).group_delay_s; };
    const CurvePoint p =
        ScanExtreme(Band(rows_, from, to, [](const Row& r) { return r.group_delay_s; }, delay), delay, +1);
    // Seconds become milliseconds: 0.012 is reported as 12.
    return GroupDelayPeak{p.value * 1000, p.f};
}

ImpedanceFeatures ModelSearch::Impedance() const {
    const auto magnitude = [&](double f) { return Magnitude(m_.AtWithoutPhase(f, AcousticModel::kImpedance).impedance); };
    const auto of = [](const Row& r) { return r.impedance_ohm; };
    ImpedanceFeatures z;
    for (const CurvePoint& p : ScanPeaks(Band(rows_, kImpedanceFrom, kImpedanceTo, of, magnitude), magnitude))
        z.Z_PEAKS.push_back({p.f, p.value});
    // The minimum is sought only above the last peak, so with peaks at 25 and 70 Hz the valley
    // between them is not considered. Without a peak, Z_MIN keeps its default.
    if (!z.Z_PEAKS.empty()) {
        const CurvePoint low = ScanExtreme(Band(rows_, z.Z_PEAKS.back().f, kImpedanceTo, of, magnitude), magnitude, -1);
        z.Z_MIN = ImpedancePoint{low.f, low.value};
    }
    return z;
}

CurvePoint ModelSearch::HighestLevel() const {
    const auto level = [&](double f) { return Db(m_.AtWithoutPhase(f, AcousticModel::kLevel).transfer); };
    return ScanExtreme(Band(rows_, kImpedanceFrom, kImpedanceTo, [](const Row& r) { return r.level_db; }, level),
                       level, +1);
}

std::vector<LevelCrossing> ModelSearch::LevelCrossings(double level_db) const {
    const auto level = [&](double f) { return Db(m_.AtWithoutPhase(f, AcousticModel::kLevel).transfer); };
    return ScanCrossings(Band(rows_, kImpedanceFrom, kImpedanceTo, [](const Row& r) { return r.level_db; }, level),
                         level, level_db);
}

CurvePoint ModelSearch::LowestImpedance(double from, double to) const {
    const auto magnitude = [&](double f) { return Magnitude(m_.AtWithoutPhase(f, AcousticModel::kImpedance).impedance); };
    return ScanExtreme(Band(rows_, from, to, [](const Row& r) { return r.impedance_ohm; }, magnitude), magnitude, -1);
}

std::vector<CurvePoint> ModelSearch::Dips(double from, double to) const {
    const auto depth = [&](double f) { return -Magnitude(m_.AtWithoutPhase(f, AcousticModel::kLevel).transfer); };
    // A dip is a peak of the negated magnitude. The column holds dB, so it is converted to match
    // depth: -20 dB becomes -0.1.
    return ScanPeaks(Band(rows_, from, to, [](const Row& r) { return -std::pow(10.0, r.level_db / 20); }, depth), depth);
}

std::optional<PortSpeedPeak> ModelSearch::PortSpeed(int side) const {
    const double flm = m_.system().FLM;
    // The negated comparison also turns away a NaN FLM; an FLM at or above the top leaves no band
    // to search.
    if (!m_.HasPort(side) || !(flm < kAnalysisTop)) return std::nullopt;
    const auto speed = [&](double f) { return m_.AtWithoutPhase(f, AcousticModel::kPorts).port_speed[size_t(side)]; };
    const auto of = [side](const Row& r) { return r.port_speed[size_t(side)]; };
    // The table begins at 1 Hz, so a lower FLM is raised to it.
    const CurvePoint p = ScanExtreme(Band(rows_, std::max(flm, 1.0), kAnalysisTop, of, speed), speed, +1);
    return PortSpeedPeak{p.value, p.f, p.value > kPortNoiseSpeed};
}

std::optional<CurvePoint> ModelSearch::ConeExcursion() const {
    const AcousticSystem& s = m_.system();
    if (!(s.FLM < kAnalysisTop)) return std::nullopt;
    const auto excursion = [&](double f) { return m_.AtWithoutPhase(f, AcousticModel::kExcursion).excursion_mm; };
    const auto of = [](const Row& r) { return r.excursion_mm; };
    return ScanExtreme(Band(rows_, std::max(s.FLM, 1.0), kAnalysisTop, of, excursion), excursion, +1);
}

std::optional<MaxSplLimits> ModelSearch::MaxSpl() const {
    const AcousticSystem& s = m_.system();
    if (!s.rated.XLIN) return std::nullopt;
    const std::optional<CurvePoint> cone = ConeExcursion();
    // Empty when FLM leaves no band below kAnalysisTop, even though XLIN is known.
    if (!cone) return std::nullopt;
    const CurvePoint& x = *cone;
    const double xlin = *s.rated.XLIN;
    const double ratio = xlin / x.value;
    // Power goes with the square of excursion: a peak of 12 mm at a PMAX of 200 W against an XLIN
    // of 6 mm gives 200 * 0.25 = 50 W.
    return MaxSplLimits{x.value, x.f, s.PMAX * ratio * ratio, x.value > xlin};
}

std::optional<CurvePoint> ModelSearch::RadiatorExcursion(int side) const {
    const double flm = m_.system().FLM;
    if (!m_.HasRadiator(side) || !(flm < kAnalysisTop)) return std::nullopt;
    // The radiators' excursion is requested with kPorts, as the port speed is; kExcursion is what
    // the cone's search uses.
    const auto excursion = [&](double f) { return m_.AtWithoutPhase(f, AcousticModel::kPorts).radiator_excursion_mm[size_t(side)]; };
    const auto of = [side](const Row& r) { return r.radiator_mm[size_t(side)]; };
    return ScanExtreme(Band(rows_, std::max(flm, 1.0), kAnalysisTop, of, excursion), excursion, +1);
}

}  // namespace tvk
