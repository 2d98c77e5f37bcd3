/*
 * Collects the searches over a box model into one record and answers related design questions. The
 * main path runs from an AcousticModel through a ModelSearch, whose results are copied field by
 * field and then merged, so that the cone and the radiators of both sides share one power limit
 * and one exceeded flag. The largest level at a frequency evaluates the model directly instead.
 * Chamber outsides and the radiator sized from an alignment need no model, only the box's data or
 * the driver's.
 */
#include "domain/model_analyses.h"

#include <cmath>
#include <numbers>

#include "core/figures_text.h"
#include "core/failure.h"
#include "core/physical_constants.h"

namespace tvk {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kNoPlace = 0;

// The power at which an excursion of x mm at PMAX reaches xlin.
double PowerAtLimit(double pmax, double xlin, double x) {
    // Excursion grows as the square root of power, so the power scales with the square of the
    // ratio: 100 W giving 10 mm against a limit of 5 mm allows 100 * 0.5 * 0.5 = 25 W.
    const double ratio = xlin / x;
    return pmax * ratio * ratio;
}

}  // namespace

// Filling the search's table evaluates the model at every row, so a caller that already holds a
// ModelSearch saves that work with the other overload.
ModelAnalyses AnalyseModel(const AcousticModel& m) { return AnalyseModel(ModelSearch(m)); }

ModelAnalyses AnalyseModel(const ModelSearch& search) {
    const AcousticModel& m = search.model();
    const AcousticSystem& s = m.system();
    ModelAnalyses a;
    a.edge = search.Edge();
    a.group_delay = search.GroupDelay();
    a.impedance = search.Impedance();
    a.cone_excursion = search.ConeExcursion();
    a.cone = search.MaxSpl();
    // Both stay empty when the cone's XLIN is unknown, and the radiators below then start them.
    if (a.cone) a.P_XLIN = a.cone->P_XLIN, a.XLIN_EXCEEDED = a.cone->XLIN_EXCEEDED;
    for (int side : {kRear, kFront}) {
        a.port_speed[size_t(side)] = search.PortSpeed(side);
        if (m.TuningRad(side) > 0) a.tuning_hz[size_t(side)] = m.TuningRad(side) / (2 * kPi);
        const std::optional<CurvePoint> x = search.RadiatorExcursion(side);
        if (!x) continue;
        RadiatorLimits r{x->value, x->f, std::nullopt, std::nullopt};
        if (s.XLIN_PR) {
            r.P_XLIN_PR = PowerAtLimit(s.PMAX, *s.XLIN_PR, x->value);
            r.XPR_EXCEEDED = x->value > *s.XLIN_PR;
            // The lowest limit wins across cone and sides: 40 W for the cone and 25 W for a
            // radiator leave 25 W.
            a.P_XLIN = a.P_XLIN ? std::min(*a.P_XLIN, *r.P_XLIN_PR) : *r.P_XLIN_PR;
            // An unknown cone flag counts as not exceeded, and once one part exceeds its limit the
            // flag stays true.
            a.XLIN_EXCEEDED = a.XLIN_EXCEEDED.value_or(false) || *r.XPR_EXCEEDED;
        }
        a.radiator[size_t(side)] = r;
    }
    return a;
}

std::optional<double> LargestLevelDb(const AcousticModel& m, double f) {
    const AcousticSystem& s = m.system();
    // The excursions are those at f itself, not the peaks over the band, so the allowed power
    // varies with frequency.
    const ModelPoint p = m.AtWithoutPhase(f);
    std::optional<double> limit;
    const auto take = [&](double watts) { limit = limit ? std::min(*limit, watts) : watts; };
    if (s.rated.XLIN) take(PowerAtLimit(s.PMAX, *s.rated.XLIN, p.excursion_mm));
    if (s.XLIN_PR)
        for (int side : {kRear, kFront})
            if (m.HasRadiator(side)) take(PowerAtLimit(s.PMAX, *s.XLIN_PR, p.radiator_excursion_mm[size_t(side)]));
    // PE and PMAX alone give no level: at least one excursion limit must have been taken.
    if (!limit) return std::nullopt;
    double power = std::min(s.PMAX, *limit);
    if (s.rated.PE) power = std::min(power, *s.rated.PE * s.ZN / double(kRatingLoadOhms));
    // The power term is 0 dB at 1 W and 20 dB at 100 W.
    return s.SPLA + 10 * std::log10(power) + m.LevelDb(f);
}

std::array<std::optional<BoxDimensions>, 2> ChamberDimensions(const AcousticSystem& s, const ChamberPorts& ports,
                                                             const BoxShape& shape, double driver_volume,
                                                             double DE) {
    const auto one = [&](const std::optional<ModelChamber>& ch, const std::optional<PortGeometry>& port,
                         bool with_driver) -> std::optional<BoxDimensions> {
        if (!ch) return std::nullopt;
        BoxContents c;
        c.VB = ch->VB;
        // Without a port, DT and LT keep the defaults of BoxContents. Two ports of area 0.005
        // count as 0.01, a tube of diameter 0.1128, stored as 112.8.
        if (port) {
            // All the ports as one round tube of their area.
            c.DT = std::sqrt(4 * PortArea(*port) * port->count / kPi) * 1000;
            c.LT = port->LT;
        }
        c.driver_volume = with_driver ? driver_volume : 0;
        c.DE = DE;
        return DimensionsOf(c, shape);
    };
    return {one(s.rear, ports.rear, true), one(s.front, ports.front, false)};
}

Result<RadiatorAlignment> RadiatorFromAlignment(const ModelDriver& d, Alignment type, double QL,
                                                const PassiveRadiator& r) {
    AlignmentResult fit;
    // A Failure becomes a Reason here, so callers handle one kind of refusal; an alignment that is
    // computed but not obtained gets its own message below.
    try {
        fit = FitAlignment(type, float(QL), float(d.QT), float(d.FS), float(d.VAS), kNoPlace);
    } catch (const Failure&) {
        return Reason{std::string(AlignmentName(type)) + " cannot be computed for this driver"};
    }
    if (fit.fit != AlignmentFit::Obtained)
        return Reason{std::string(AlignmentName(type)) + " is out of reach of this driver's QT at QL " +
                      FiguresText(QL)};
    const double vb = fit.VB, fb = fit.FB;
    const double rho = kAirDensity, c = kSoundSpeed;
    const double cab = vb / 1000 / (rho * c * c);
    const double w = 2 * kPi * fb;
    const double map = 1 / (w * w * cab);                    // kg/m^4, the port's acoustic mass
    // Radiators side by side divide the acoustic mass, so each must carry count times as much.
    // With map 80, two radiators and SP 0.03, each needs 80 * 2 * 0.0009 * 1000 = 144 g; an MMP of
    // 100 g leaves 44 g to add.
    const double each = map * r.count * r.SP * r.SP * 1000;  // g, each radiator's moving mass
    const double added = each - r.MMP;
    // Written as a negation so that a NaN is refused as well.
    if (!(added >= 0))
        return Reason{"the radiator of " + FiguresText(r.MMP) + " g is already heavier than the " +
                      std::string(AlignmentName(type)) + " tuning of " + FiguresText(fb) + " Hz allows (" +
                      FiguresText(each) + " g)"};
    return RadiatorAlignment{vb, fb, added};
}

}  // namespace tvk
