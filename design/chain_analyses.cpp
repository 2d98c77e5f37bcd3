/*
 * Analyses closed and vented designs with their real drivers, ports, filters and amplifier
 * voltage, and prepares their curves. Each path turns the panel's box and equivalent driver into
 * box values, then into an acoustic system with the array's ratings laid on it. The Analyse
 * functions put the filters into that system and search it for figures, while the Curves functions
 * build it without filters and pass the response through them afterwards. Values that are not
 * plausible stop the model's part, leaving the results that don't need it.
 */
#include "design/chain_analyses.h"

#include <cmath>
#include <numbers>

#include "core/physical_constants.h"
#include "domain/closed_box_analyses.h"
#include "domain/design_systems.h"
#include "domain/model_response.h"
#include "domain/model_search.h"
#include "domain/vented_box_analyses.h"

namespace tvk {

namespace {

// Each step multiplies the frequency by 2^(1/48), about 1.0145, so a sweep from 20 Hz to 20 kHz
// would take 479 points.
constexpr double kPointsPerOctave = 48;

const DriverArray& ArrayOf(const ChainDesign& x) { return x.bc->build.array; }

// The array's nominal impedance, and with `filters` the chain's sections
// on its input; the drive's power either way.
void OnArray(AcousticSystem& s, const ChainDesign& x, bool filters) {
    // The nominal impedance starts from one driver's RE and not the equivalent driver's, whose RE
    // already carries the wiring and would be scaled twice.
    s.ZN = ArrayNominalImpedance(x.one_RE, ArrayOf(x));
    // Pass false when ThroughChain will lay the filters on the response later, or they would act
    // twice.
    if (filters) {
        ApplyChain(s, x.bc->chain, x.drive);
    } else {
        s.PMAX = RatedPowerW(x.drive);
    }
}

// The most the amplifier's voltage, through the filters, puts into the
// box's impedance with RA in series, from FLM to 20 kHz.
std::optional<double> LargestPower(const AcousticModel& m, const FilterChain& filters, const AmplifierDrive& drive) {
    const AcousticSystem& s = m.system();
    const double ra = s.driver.RA;
    double most = 0;
    for (double f = std::max(s.FLM, kImpedanceFrom); f <= kImpedanceTo; f *= std::exp2(1 / kPointsPerOctave)) {
        const std::complex<double> z = m.AtWithoutPhase(f, AcousticModel::kImpedance).impedance + ra;
        // The filters change the voltage at each frequency, so a boost of 6 dB, about twice the
        // voltage, asks about four times the power there. The largest demand may thus lie away
        // from the impedance's minimum.
        const AmplifierDrive through{drive.volts * std::abs(FiltersAt(filters, f))};
        most = std::max(most, PowerIntoW(through, z));
    }
    if (!std::isfinite(most)) return std::nullopt;
    return most;
}

std::optional<double> LargestPower(const AcousticModel& m, const ChainDesign& x) {
    return LargestPower(m, x.bc->chain.filters, x.drive);
}

ChainExtras DriveExtras(double SPLA, const AmplifierDrive& drive) {
    ChainExtras e;
    e.VOLTS = drive.volts;
    e.SPL_AT_VOLTS = LevelAtDriveDb(SPLA, drive);
    return e;
}

ChainExtras DriveExtras(double SPLA, const ChainDesign& x) { return DriveExtras(SPLA, x.drive); }

// The level and the excursion of the curves are the response's: the
// designer's own curves know neither the array's coils nor the chain.
void FollowResponse(DesignBoxCurves& c) {
    if (!c.response) return;
    // The lambdas hold their own copy of the response, so they stay valid when the curves are
    // moved or `c.response` is changed. Call this after the response has its final form, since
    // later changes to it would not reach them.
    const BoxResponse r = *c.response;
    c.level_db = [r](float f) { return float(r.SPLA + LevelDb(r, f)); };
    c.excursion_mm = [r](float f) { return float(r.excursion_mm(f)); };
}

// A single crossing says nothing beyond F3_CURVE, so the list is filled only from two upwards.
std::vector<double> SeveralCrossings(const std::optional<PassBandEdge>& e) {
    return e && e->crossings.size() > 1 ? e->crossings : std::vector<double>{};
}

ClosedBoxValues ClosedValues(const ClosedBox& b, const Driver& d, const ChainDesign& x) {
    return ClosedBoxValuesOf(b, d, ArrayRated(x.one_rated, ArrayOf(x)));
}

AcousticSystem ClosedSystem(const ClosedBoxValues& v, Absorbent which, const ChainDesign& x, bool filters) {
    AcousticSystem s = ClosedBoxSystem(v, which);
    OnArray(s, x, filters);
    return s;
}

VentedBoxValues ReflexValues(const ReflexResult& r, const Driver& d, const ReflexInputs& project,
                             const ChainDesign& x, double lt) {
    VentedBoxValues v = VentedBoxValuesOf(d, r.box, {r.QT, project.RA, r.series.SPLA, project.PMAX, project.FLM},
                                          ArrayRated(x.one_rated, ArrayOf(x)));
    // Replaces the length in the box values with the one computed for the ports as built, which
    // the caller must supply.
    v.LT = lt;
    return v;
}

// The vented system with the ports as built: their whole area for the
// air's speed; the tuning stays the panel's FB.
AcousticSystem ReflexSystem(const VentedBoxValues& v, const PortGeometry& ports, const ChainDesign& x, bool filters) {
    AcousticSystem s = VentedBoxSystem(v);
    // PortArea is multiplied by the count because it covers one port; with one port's area alone,
    // two ports would show twice the air speed.
    s.rear->vent_area = ports.count * PortArea(ports);
    OnArray(s, x, filters);
    return s;
}

}  // namespace

ChainExtras ModelDriveExtras(const AcousticModel& m, const FilterChain& filters, const AmplifierDrive& drive) {
    ChainExtras e = DriveExtras(m.system().SPLA, drive);
    e.P_REAL = LargestPower(m, filters, drive);
    return e;
}

// Gives the one round port of the same total area, which is what the panels work with. One 200 x
// 50 slot becomes sqrt(4 * 10000 / pi) = 112.8 mm, and two round ports of 100 mm become 141.4 mm.
// Without a slot or a diameter there is nothing to convert.
std::optional<float> PanelPortDiameter(const BoxBuild& build, std::optional<float> dt) {
    const float n = float(build.ports);
    if (build.slot) return std::sqrt(4 * n * float(build.slot->W * build.slot->H) / std::numbers::pi_v<float>);
    if (dt) return build.ports == 1 ? *dt : *dt * std::sqrt(n);
    return std::nullopt;
}

// Undoes PanelPortDiameter for round ports: 141.4 mm over two ports is 100 mm each. For a slot
// PortsOf ignores the diameter and takes W and H from the build.
PortGeometry BuiltPorts(const BoxBuild& build, double panel_dt, double lt) {
    return PortsOf(build, panel_dt / std::sqrt(double(build.ports)), lt);
}

// Works out the drive's figures and the dimensions first, as they need no model, so they survive
// each early return. The figures of the unfilled box fill most of the analyses; the filled box
// supplies only F3F_CURVE.
ChainAnalyses AnalyseClosedChain(const ClosedBox& b, const Driver& d, const AnalysisInputs& in,
                                 const ChainDesign& x) {
    ChainAnalyses out;
    out.extras = DriveExtras(b.SPLA, x);
    DesignAnalyses& a = out.analyses;
    // Every driver takes up room in the box, the second of an isobaric pair included, so two pairs
    // count four volumes.
    const double driver_volume = in.driver_volume * DriversIn(ArrayOf(x));
    a.dimensions = DimensionsOf({b.VB, 0, 0, driver_volume, x.one_DE}, in.shape);
    const ClosedBoxValues v = ClosedValues(b, d, x);
    if (!Plausible(v)) return out;
    const AcousticModel empty(ClosedSystem(v, Absorbent::Without, x, true));
    const AcousticModel filled(ClosedSystem(v, Absorbent::With, x, true));
    const ModelSearch search(empty);
    const std::optional<PassBandEdge> edge = search.Edge(), filled_edge = ModelSearch(filled).Edge();
    const std::optional<GroupDelayPeak> delay = search.GroupDelay();
    const ImpedanceFeatures impedance = search.Impedance();
    const std::optional<MaxSplLimits> limits = search.MaxSpl();
    out.extras.P_REAL = LargestPower(empty, x);
    // The model's figures are stored all together or not at all: nothing is written to the
    // analyses until every check here and the delay at F3 has passed. P_REAL is set before this
    // and has its own test.
    if (!edge || !filled_edge || !AllFinite(edge) || !AllFinite(filled_edge) || !AllFinite(delay) ||
        !AllFinite(impedance) || !AllFinite(limits))
        return out;
    const double at_f3 = empty.At(edge->F3_CURVE).group_delay_s * 1000;
    if (!std::isfinite(at_f3)) return out;
    a.F3_CURVE = edge->F3_CURVE;
    a.F3_CROSSINGS = SeveralCrossings(edge);
    a.F3F_CURVE = filled_edge->F3_CURVE;
    a.GD_AT_F3 = at_f3;
    a.group_delay = delay;
    a.impedance = impedance;
    if (limits) {
        a.P_XLIN = limits->P_XLIN;
        a.XLIN_EXCEEDED = limits->XLIN_EXCEEDED;
    }
    return out;
}

std::vector<DesignBoxCurves> ClosedChainCurves(const ClosedBox& b, const Driver& d, const ChainDesign& x, float pi) {
    const RatedValues rated = ArrayRated(x.one_rated, ArrayOf(x));
    std::vector<DesignBoxCurves> curves = ClosedDesignCurves(b, d, rated, pi);
    const ClosedBoxValues v = ClosedValues(b, d, x);
    if (!Plausible(v)) return curves;
    for (size_t i = 0; i < curves.size(); ++i) {
        // Relies on ClosedDesignCurves putting the unfilled box first; every later curve is taken
        // as filled.
        const Absorbent which = i == 0 ? Absorbent::Without : Absorbent::With;
        // The system is built without the chain's sections because ThroughChain applies them,
        // together with the room's gain, to the finished response.
        curves[i].response = ThroughChain(ResponseOf(ClosedSystem(v, which, x, false), false), x.bc->chain.filters);
        FollowResponse(curves[i]);
    }
    return curves;
}

// Follows the closed box's order, with the port's length settled first because the dimensions, the
// box values and the port's resonance use it. Unlike there, a missing pass-band edge does not end
// the analysis by itself; it leaves F3_CURVE and GD_AT_F3 unset.
ChainAnalyses AnalyseReflexChain(const ReflexResult& r, const Driver& d, const ReflexInputs& project,
                                 const AnalysisInputs& in, const ChainDesign& x) {
    ChainAnalyses out;
    out.extras = DriveExtras(r.series.SPLA, x);
    DesignAnalyses& a = out.analyses;
    a.has_port = true;
    // The length is a placeholder until the tuning gives it, and must be set before
    // PortResonanceHz is called on these ports.
    PortGeometry ports = BuiltPorts(x.bc->build, r.box.DT, 0);
    const double lt = PortLengthForTuningMm(ports, r.box.VB, r.box.FB);
    ports.LT = lt;
    out.extras.LT_MODEL = lt;
    // A negative length means that the opening alone already tunes the box below FB, so no real
    // tube fits. LT_MODEL still reports it, but the resonance, air speed and quiet port are
    // skipped.
    a.port_buildable = lt >= 0;
    if (a.port_buildable) {
        const double resonance = PortResonanceHz(ports);
        out.extras.PORT_RESONANCE = resonance;
        out.extras.PORT_RESONANCE_LOW = resonance < kLowestPortResonanceOverFB * double(r.box.FB);
    }
    const double driver_volume = in.driver_volume * DriversIn(ArrayOf(x));
    // The panel's DT stands for all the ports together, so DT with the length gives their whole
    // volume. A port that cannot be built takes up none.
    const BoxContents contents{r.box.VB, a.port_buildable ? double(r.box.DT) : 0.0, a.port_buildable ? lt : 0.0,
                               driver_volume, x.one_DE};
    a.dimensions = DimensionsOf(contents, in.shape);
    const VentedBoxValues v = ReflexValues(r, d, project, x, lt);
    if (!Plausible(v)) return out;
    const AcousticModel m(ReflexSystem(v, ports, x, true));
    const ModelSearch search(m);
    const std::optional<PassBandEdge> edge = search.Edge();
    const std::optional<GroupDelayPeak> delay = search.GroupDelay();
    const std::optional<PortSpeedPeak> speed =
        a.port_buildable ? search.PortSpeed(kRear) : std::optional<PortSpeedPeak>{};
    const ImpedanceFeatures impedance = search.Impedance();
    const std::optional<MaxSplLimits> limits = search.MaxSpl();
    out.extras.P_REAL = LargestPower(m, x);
    const std::optional<double> at_f3 =
        edge ? std::optional<double>(m.At(edge->F3_CURVE).group_delay_s * 1000) : std::nullopt;
    if (!AllFinite(edge) || (at_f3 && !std::isfinite(*at_f3)) || !AllFinite(delay) || !AllFinite(speed) ||
        !AllFinite(impedance) || !AllFinite(limits))
        return out;
    if (edge) a.F3_CURVE = edge->F3_CURVE;
    a.F3_CROSSINGS = SeveralCrossings(edge);
    a.GD_AT_F3 = at_f3;
    a.group_delay = delay;
    a.port_speed = speed;
    if (a.port_buildable && speed)
        a.quiet_port = QuietPortOf(r.box.DT, speed->VP_MAX, r.box.VB, r.box.FB, contents, in.shape);
    a.impedance = impedance;
    if (limits) {
        a.P_XLIN = limits->P_XLIN;
        a.XLIN_EXCEEDED = limits->XLIN_EXCEEDED;
    }
    return out;
}

std::vector<DesignBoxCurves> ReflexChainCurves(const ReflexResult& r, const Driver& d, const ReflexInputs& project,
                                               const ChainDesign& x, float pi) {
    const RatedValues rated = ArrayRated(x.one_rated, ArrayOf(x));
    std::vector<DesignBoxCurves> curves = ReflexDesignCurves(r, d, project, rated, pi);
    // Finds the ports and their length just as AnalyseReflexChain does, so the curves and the
    // figures describe the same box.
    PortGeometry ports = BuiltPorts(x.bc->build, r.box.DT, 0);
    ports.LT = PortLengthForTuningMm(ports, r.box.VB, r.box.FB);
    const VentedBoxValues v = ReflexValues(r, d, project, x, ports.LT);
    const FilterChain& filters = x.bc->chain.filters;
    if (Plausible(v)) curves[0].response = ThroughChain(ResponseOf(ReflexSystem(v, ports, x, false), ports.LT >= 0), filters);
    else curves[0].response.reset();
    if (curves[1].response) {
        // The second curve keeps the response the designer gave it and needs only the array's
        // impedance and the filters. The impedance is set first so that the copy made by
        // ThroughChain carries it.
        curves[1].response->ZN = ArrayNominalImpedance(x.one_RE, ArrayOf(x));
        curves[1].response = ThroughChain(*curves[1].response, filters);
    }
    for (DesignBoxCurves& c : curves) FollowResponse(c);
    return curves;
}

}  // namespace tvk
