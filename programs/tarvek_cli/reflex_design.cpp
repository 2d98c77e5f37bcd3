/*
 * Turns a stored driver and a set of box inputs into a finished reflex design and the curves drawn
 * from it. The driver is completed first and the inputs are tested against it; the design then
 * works out the total Q, the box, the port, the excursion peak and the closed box, later steps
 * using earlier results. The curve functions rebuild the filter and excursion scales from that
 * result. DesignReflexBox does not repeat the tests, so its inputs must have passed
 * RefusedReflexInputs.
 */
#include "programs/tarvek_cli/reflex_design.h"

#include "core/checked_math.h"
#include "domain/driver_model.h"
#include "domain/excursion_scale.h"
#include "domain/high_pass.h"
#include "domain/vented_box_curves.h"
#include "plot/response_plot.h"

namespace tvk::cli {

namespace {

constexpr int kPlace = 0;
constexpr float kHighestFlm = 20000.0f;
constexpr float kLowestQL = 2.0f;             // the variant form takes QL above 2 only
constexpr float kHighestFB = 200.0f;          // and FB up to 200 Hz
constexpr float kFiveMillimetreRow = 132.0f;  // the excursion curve's reference row
constexpr float kLowestFXM = 20.0f;           // the result panel shows FXM from 20 Hz

// X0 for a cone of the driver's mass resonating at F, at full power.
float ExcursionScaleAt(const Driver& d, const ReflexResult& r, float PMAX, float F, float pi) {
    // The mass stays the driver's while F varies: FS serves the reflex box and FC the closed one,
    // so one force meets two stiffnesses.
    const float stiffness = Stiffness(pi, F, d.MSKG, kPlace);
    const PeakForce force = PeakForceAt(PMAX, d.BL, r.series.RTOT, kPlace);
    return ExcursionScale(force.FPK, stiffness, kPlace);
}

}  // namespace

Driver ReflexDriver(const DriverRecord& stored, float pi) {
    Driver d;
    static_cast<DriverRecord&>(d) = stored;
    d.MSKG = MassInKilograms(d.MS, kPlace);
    d.SD = PistonArea(d.DE, pi, kPlace);
    return DeriveForceFactorSensitivityQesRoute(d, pi, kPlace);
}

std::string RefusedReflexInputs(const ReflexInputs& in, const Driver& d) {
    if (in.PMAX <= 0) return "--pmax: the installed power must be above 0";
    if (in.FLM > kHighestFlm) return "--flm: the lowest music frequency may not be above 20000 Hz";
    // RA may be negative while the sum stays above 0: with RE 6, -2 passes and -6 is refused.
    if (!(d.RE + in.RA > 0)) return "--ra: RE + RA must be above 0";
    if (in.QL <= kLowestQL) return "--ql: QL must be above 2 (QL too low)";
    if (!in.alignment) {
        if (in.VB <= 0) return "--vb: the box volume must be above 0";
        if (in.FB <= 0 || in.FB > kHighestFB) return "--fb: the tuning frequency must lie above 0 and at most 200 Hz";
    }
    if (in.DT) {
        // Comparing squares needs no root: DE 20 gives 40, so a DT of 6 (36) is refused and 7 (49)
        // passes.
        const float least = Div(Mul(d.DE, d.DE, kPlace), 10.0f, kPlace);
        if (Mul(*in.DT, *in.DT, kPlace) < least) return "--dt: the port diameter is too small (DT^2 below DE^2 / 10)";
    }
    return "";
}

ReflexResult DesignReflexBox(const Driver& d, const ReflexInputs& in, float pi) {
    ReflexResult r;
    r.series = ApplyAddedResistance(d, in.RA, kPlace);
    r.QT = ParallelQ(d.QMS, r.series.QE, kPlace);
    r.box.QL = in.QL;
    r.box.DT = in.DT ? *in.DT : DefaultPortDiameter(d.DE, kPlace);
    if (in.alignment) {
        r.fit = FitAlignment(*in.alignment, in.QL, r.QT, d.FS, d.VAS, kPlace);
        // The fit's QL replaces the one asked for, and the filter below uses it.
        r.box.QL = r.fit.QL;
        r.box.QTAL = r.fit.QTAL;
        r.box.KQ = r.fit.KQ;
        // Without a fit there is no VB or FB for the port and filter, so the values copied above
        // go back alone.
        if (r.fit.fit != AlignmentFit::Obtained) return r;
        r.box.FB = r.fit.FB;
        r.box.F3 = r.fit.F3;
        r.box.VB = r.fit.VB;
    } else {
        r.box.VB = in.VB;
        r.box.FB = in.FB;
    }
    const PortLength port = ComputePortLength(r.box.DT, r.box.FB, r.box.VB, kPlace);
    r.box.LT = port.LT;
    r.realizable = port.realizable;

    // As the graph of response and excursion finds them: the response
    // traced first, then the excursion curve's samples searched from FLM
    // (raised to 20 Hz) on.
    const PlotScales axis = FrequencyAxis();
    const VentedBoxFilter filter = MakeVentedBoxFilter(d, r.box.VB, r.box.FB, r.box.QL, r.QT, pi, kPlace);
    SampleCurve(
        axis, [&](float f) { return ReflexResponse(filter, f, kPlace); }, 0.0f, [](int, float, float) {}, kPlace);
    const float X0 = ExcursionScaleAt(d, r, in.PMAX, d.FS, pi);
    r.FLM = SearchedMusicLimit(in.FLM);
    ExcursionSearch search(r.FLM, axis.X(r.FLM));
    SampleCurve(
        axis, [&](float f) { return ReflexExcursion(filter, f, X0, kPlace); }, kFiveMillimetreRow,
        [&](int x, float f, float y) { search.Sample(x, f, y); }, kPlace);
    r.excursion = search.Finish(kPlace);
    // Only the frequency is raised: 18 becomes 20, while the peak's excursion stays as found.
    if (r.excursion && r.excursion->FXM < kLowestFXM) r.excursion->FXM = kLowestFXM;

    // The closed box gets its own QE from QES, RTOT and RE; replacing it by r.series.QE could
    // change the last digits.
    const float QE = SeriesElectricalQ(d.QES, r.series.RTOT, d.RE, kPlace);
    r.closed = SealedBoxOfVolume(d.VAS, d.FS, ParallelQ(d.QMS, QE, kPlace), r.box.VB, kPlace);
    return r;
}

float ReflexCurves::ReflexLevel(float f) const { return ReflexResponse(filter, f, kPlace); }
// The curve counts in units of 5 mm, so 1.2 comes back as 6 mm.
float ReflexCurves::ReflexExcursionMm(float f) const { return ReflexExcursion(filter, f, X0, kPlace) * 5.0f; }
float ReflexCurves::ClosedLevel(float f) const { return HighPassMagnitude(f, FC, QTC, kPlace); }
float ReflexCurves::ClosedExcursionMm(float f) const { return ClosedExcursion(FC, QTC, f, closed_X0, kPlace) * 5.0f; }

ReflexCurves CurvesOf(const Driver& d, const ReflexResult& r, float PMAX, float pi) {
    ReflexCurves c;
    c.filter = MakeVentedBoxFilter(d, r.box.VB, r.box.FB, r.box.QL, r.QT, pi, kPlace);
    c.X0 = ExcursionScaleAt(d, r, PMAX, d.FS, pi);
    c.FC = r.closed.FC;
    c.QTC = r.closed.QTC;
    // FC must be set first, since the closed box's stiffness follows from it.
    c.closed_X0 = ExcursionScaleAt(d, r, PMAX, c.FC, pi);
    return c;
}

}  // namespace tvk::cli
