#include "design/design_analyses.h"

#include <cmath>

#include "core/failure.h"
#include "domain/design_systems.h"
#include "domain/excursion_scale.h"
#include "domain/high_pass.h"

namespace tvk {

namespace {

constexpr int kNoPlace = 0;

// A curve of the designer's arithmetic, NaN where that fails.
std::function<float(float)> OrNaN(std::function<float(float)> curve) {
    return [curve = std::move(curve)](float f) {
        try {
            return curve(f);
        } catch (const Failure&) {
            return NAN;
        }
    };
}

// The level of a curve whose magnitude ratio is h: the reference level
// plus 20 log10 h, as the graphs draw it.
std::function<float(float)> LevelOf(float reference, std::function<float(float)> h) {
    return OrNaN([reference, h = std::move(h)](float f) { return reference + 20.0f * std::log10(h(f)); });
}

std::optional<BoxDimensions> Dimensions(double VB, double DT, double LT, const Driver& d, const AnalysisInputs& in) {
    return DimensionsOf({VB, DT, LT, in.driver_volume, d.DE}, in.shape);
}

// The -3 dB crossings worth telling: only when the response crosses more
// than once.
std::vector<double> SeveralCrossings(const std::optional<PassBandEdge>& e) {
    return e && e->crossings.size() > 1 ? e->crossings : std::vector<double>{};
}

// With the coil's inductance the level and the excursion are the
// response's: the designer's curves know no LE.
void FollowInductance(DesignBoxCurves& c, const RatedValues& rated) {
    if (!rated.LE || !c.response) return;
    const BoxResponse r = *c.response;
    c.level_db = [r](float f) { return float(r.SPLA + LevelDb(r, f)); };
    c.excursion_mm = [r](float f) { return float(r.excursion_mm(f)); };
}

// The closed box of the same volume as the reflex graphs compare it: its
// resonance and total Q, the mechanical Q of the driver moved to that
// resonance, without absorbent.
ClosedBoxValues SameVolumeClosedBox(const ReflexResult& r, const Driver& d, const ReflexInputs& project,
                                    const RatedValues& rated) {
    ClosedBoxValues c;
    c.FC = c.FCF = r.closed.FC;
    c.QTC = c.QTCF = r.closed.QTC;
    c.QMC = c.QMCF = double(d.QMS) * double(r.closed.FC) / double(d.FS);
    c.RE = d.RE;
    c.RA = project.RA;
    c.BL = d.BL;
    c.MSKG = d.MSKG;
    c.PMAX = project.PMAX;
    c.FLM = project.FLM;
    c.SPLA = r.series.SPLA;
    c.rated = rated;
    return c;
}

VentedBoxValues ReflexValues(const ReflexResult& r, const Driver& d, const ReflexInputs& project,
                             const RatedValues& rated) {
    return VentedBoxValuesOf(d, r.box, {r.QT, project.RA, r.series.SPLA, project.PMAX, project.FLM}, rated);
}

}  // namespace

DesignAnalyses AnalyseClosedDesign(const ClosedBox& b, const Driver& d, const AnalysisInputs& in) {
    DesignAnalyses a;
    a.dimensions = Dimensions(b.VB, 0, 0, d, in);
    const ClosedBoxValues v = ClosedBoxValuesOf(b, d, in.rated);
    if (!Plausible(v)) return a;
    // The keys are the empty box's but for F3F_CURVE: only its searches
    // are run, the box with absorbent giving its -3 dB point alone (a
    // range of designs runs them once a step).
    const ClosedBoxBox empty = ClosedBoxSearches(v, Absorbent::Without);
    const std::optional<PassBandEdge>& edge = empty.edge;
    const std::optional<PassBandEdge> filled = ClosedBoxEdge(v, Absorbent::With);
    const std::optional<GroupDelayPeak>& delay = empty.group_delay;
    const ImpedanceFeatures& impedance = empty.impedance;
    const std::optional<MaxSplLimits>& limits = empty.max_spl;
    if (!edge || !filled || !AllFinite(edge) || !AllFinite(filled) || !AllFinite(delay) || !AllFinite(impedance) ||
        !AllFinite(limits))
        return a;
    const double at_f3 = AcousticModel(ClosedBoxSystem(v, Absorbent::Without)).At(edge->F3_CURVE).group_delay_s * 1000;
    if (!std::isfinite(at_f3)) return a;
    a.F3_CURVE = edge->F3_CURVE;
    a.F3_CROSSINGS = SeveralCrossings(edge);
    a.F3F_CURVE = filled->F3_CURVE;
    a.GD_AT_F3 = at_f3;
    a.group_delay = delay;
    a.impedance = impedance;
    if (limits) {
        a.P_XLIN = limits->P_XLIN;
        a.XLIN_EXCEEDED = limits->XLIN_EXCEEDED;
    }
    return a;
}

DesignAnalyses AnalyseReflexDesign(const ReflexResult& r, const Driver& d, const ReflexInputs& project,
                                   const AnalysisInputs& in) {
    DesignAnalyses a;
    a.has_port = true;
    const VentedBoxValues values = ReflexValues(r, d, project, in.rated);
    a.port_buildable = PortBuildable(values);
    a.dimensions = a.port_buildable ? Dimensions(r.box.VB, r.box.DT, r.box.LT, d, in) : Dimensions(r.box.VB, 0, 0, d, in);
    const std::optional<VentedBoxAnalyses> box = AnalyseVentedBox(values);
    if (!box) return a;
    a.F3_CURVE = box->F3_CURVE;
    a.F3_CROSSINGS = SeveralCrossings(box->edge);
    a.GD_AT_F3 = box->GD_AT_F3;
    a.group_delay = box->group_delay;
    a.port_speed = box->port_speed;
    if (a.port_buildable && a.port_speed)
        a.quiet_port = QuietPortOf(r.box.DT, a.port_speed->VP_MAX, r.box.VB, r.box.FB,
                                   {r.box.VB, r.box.DT, r.box.LT, in.driver_volume, d.DE}, in.shape);
    a.impedance = box->impedance;
    if (box->max_spl) {
        a.P_XLIN = box->max_spl->P_XLIN;
        a.XLIN_EXCEEDED = box->max_spl->XLIN_EXCEEDED;
    }
    return a;
}

std::vector<DesignBoxCurves> ClosedDesignCurves(const ClosedBox& b, const Driver& d, const RatedValues& rated,
                                                float pi) {
    const ClosedBoxValues values = ClosedBoxValuesOf(b, d, rated);
    const bool plausible = Plausible(values);
    std::vector<DesignBoxCurves> curves;
    for (size_t i = 0; i < 2; ++i) {
        const float fr = b.F[i], q = b.Q[i];
        DesignBoxCurves c;
        c.level_db = LevelOf(b.SPLA, [fr, q](float f) { return HighPassMagnitude(f, fr, q, kNoPlace); });
        // As the designer finds XMAX: the peak force against the stiffness
        // of the box's own resonance, over the high-pass's denominator.
        const float FPK = b.FPK, MSKG = d.MSKG;
        c.excursion_mm = OrNaN([=](float f) {
            const float X0 = ExcursionScale(FPK, Stiffness(pi, fr, MSKG, kNoPlace), kNoPlace);
            return X0 / HighPassDenominator(f, fr, q, kNoPlace);
        });
        if (plausible) c.response = ClosedBoxResponse(values, i == 0 ? Absorbent::Without : Absorbent::With);
        FollowInductance(c, rated);
        curves.push_back(std::move(c));
    }
    return curves;
}

std::vector<DesignBoxCurves> ReflexDesignCurves(const ReflexResult& r, const Driver& d, const ReflexInputs& project,
                                                const RatedValues& rated, float pi) {
    const ReflexCurves c = CurvesOf(d, r, project.PMAX, pi);
    const float level = r.series.SPLA;
    DesignBoxCurves reflex, closed;
    reflex.level_db = LevelOf(level, [c](float f) { return c.ReflexLevel(f); });
    reflex.excursion_mm = OrNaN([c](float f) { return c.ReflexExcursionMm(f); });
    closed.level_db = LevelOf(level, [c](float f) { return c.ClosedLevel(f); });
    closed.excursion_mm = OrNaN([c](float f) { return c.ClosedExcursionMm(f); });
    const VentedBoxValues vented = ReflexValues(r, d, project, rated);
    if (Plausible(vented)) reflex.response = VentedBoxResponse(vented);
    const ClosedBoxValues same = SameVolumeClosedBox(r, d, project, rated);
    if (Plausible(same)) closed.response = ClosedBoxResponse(same, Absorbent::Without);
    FollowInductance(reflex, rated);
    FollowInductance(closed, rated);
    return {reflex, closed};
}

std::optional<std::vector<CurveSample>> DesignCurveSamples(const DesignBoxCurves& box, double from, double to) {
    if (!box.response) return std::nullopt;
    return CurveSamples(*box.response, from, to);
}

}  // namespace tvk
