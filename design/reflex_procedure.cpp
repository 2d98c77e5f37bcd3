/*
 * Turns a driver and a set of inputs into a finished reflex box, or into a refusal in words. The
 * inputs are checked first, then the series resistance fixes the total Q, which an alignment needs
 * to give the box; the port length, the excursion search and the closed box follow from that box.
 * The graph steps are shared: a caller passes a tracer that receives each curve, and the design
 * itself runs them with one that draws nothing. Failures thrown on the way leave the lower steps
 * uncaught and become refusals only in DesignReflexBox.
 */
#include "design/reflex_procedure.h"

#include <string>
#include <utility>
#include <vector>

#include "core/failure.h"
#include "core/shortest_text.h"
#include "design/input_rules.h"
#include "domain/excursion_scale.h"
#include "domain/frequency_grid.h"
#include "domain/high_pass.h"

namespace tvk {

namespace {

constexpr int kNoPlace = 0;
constexpr float kLowestShownFXM = 20.0f;

}  // namespace

ReflexSeries ReflexSeriesOf(const Driver& d, float RA, int place) {
    ReflexSeries s;
    // The series step comes first because the total Q combines QMS with the electrical Q already
    // raised by RA, not with the driver's own QES.
    s.series = SeriesResistanceOf(d, RA, place);
    s.QT = ParallelQ(d.QMS, s.series.QE, place);
    return s;
}

// Meant for a fit that was not obtained: whatever is not QtTooLow is worded as too high, so an
// obtained fit would get a false reason.
std::string AlignmentReason(const AlignmentResult& fit, Alignment type) {
    const std::string head = "the " + std::string(AlignmentName(type)) + " alignment cannot be obtained: ";
    if (fit.fit == AlignmentFit::QtTooLow)
        return head + "QTS, RA or QL too low (KQ " + ShortestText(fit.KQ) +
               " above 4: the driver's QT is below half the " + ShortestText(fit.QTAL) + " the alignment calls for)";
    return head + "QTS, RA or QL too high (KQ " + ShortestText(fit.KQ) +
           " below 0.25: the driver's QT is above twice the " + ShortestText(fit.QTAL) + " the alignment calls for)";
}

AlignedBox AlignBox(VentedBox box, Alignment type, float QT, const Driver& d, int place) {
    const AlignmentResult fit = FitAlignment(type, box.QL, QT, d.FS, d.VAS, place);
    box.QL = fit.QL;
    box.QTAL = fit.QTAL;
    box.KQ = fit.KQ;
    // When the fit fails, FB, F3 and VB keep what the caller passed in, so the fit must be looked
    // at before the box is used.
    if (fit.fit == AlignmentFit::Obtained) {
        box.FB = fit.FB;
        box.F3 = fit.F3;
        box.VB = fit.VB;
    }
    return {fit, box};
}

// F alone tells the boxes apart: callers pass the driver's FS for the vented box and the closed
// box's FC for the closed one, since the same mass resonating higher means a stiffer suspension.
float ExcursionScaleAt(const Driver& d, float PMAX, float RTOT, float F, float pi, int place) {
    const float stiffness = Stiffness(pi, F, d.MSKG, place);
    const PeakForce force = PeakForceAt(PMAX, d.BL, RTOT, place);
    return ExcursionScale(force.FPK, stiffness, place);
}

SealedBox ClosedBoxOfSameVolume(const Driver& d, float RTOT, float VB, int place) {
    const float QE = SeriesElectricalQ(d.QES, RTOT, d.RE, place);
    return SealedBoxOfVolume(d.VAS, d.FS, ParallelQ(d.QMS, QE, place), VB, place);
}

float ShownFXM(float FXM) { return FXM < kLowestShownFXM ? kLowestShownFXM : FXM; }

namespace {

// The largest excursion along the samples of the excursion curve, from FLM
// (as the search takes it) on.
std::optional<ExcursionPeak> SearchLargestExcursion(const VentedBoxFilter& box, float X0, float FLM, int curve_place,
                                                    int search_place) {
    const FrequencyGrid grid = GraphFrequencyGrid();
    // The search is given both the limit and its place on the grid. The curve is computed afresh
    // here, so the result does not depend on whether the tracer sampled anything.
    ExcursionSearch search(FLM, grid.X(FLM));
    SampleCurve(
        grid, [&](float f) { return ReflexExcursion(box, f, X0, curve_place); }, kExcursionReferenceRow,
        [&](int x, float f, float y) { search.Sample(x, f, y); }, curve_place);
    return search.Finish(search_place);
}

}  // namespace

ReflexGraphFindings TraceReflexGraph(const Driver& d, const GraphedReflexBox& b, float pi, ReflexGraphCurves curves,
                                     float response_row, const ReflexGraphPlaces& at, ReflexCurveTracer trace) {
    ReflexGraphFindings found;
    const VentedBoxFilter box = MakeVentedBoxFilter(d, b.box.VB, b.box.FB, b.box.QL, b.QT, pi, at.box_coefficients);
    trace(ReflexCurve::Response, [&](float f) { return ReflexResponse(box, f, at.response); }, response_row, found);

    if (curves.excursion) {
        const float X0 = ExcursionScaleAt(d, b.PMAX, b.RTOT, d.FS, pi, at.excursion_scale);
        // The raised limit is stored before the curve is traced, so the tracer already sees it in
        // the findings; the peak is still empty at that moment.
        found.FLM = SearchedMusicLimit(b.FLM);
        trace(
            ReflexCurve::Excursion, [&](float f) { return ReflexExcursion(box, f, X0, at.excursion); },
            kExcursionReferenceRow, found);
        found.excursion = SearchLargestExcursion(box, X0, found.FLM, at.excursion, at.search);
    }
    if (curves.closed) {
        // Stored in the findings before its response is traced, so a tracer that keeps them still
        // has the closed box if a later step fails.
        found.closed = ClosedBoxOfSameVolume(d, b.RTOT, b.box.VB, at.closed_box);
        const float FC = found.closed->FC, QTC = found.closed->QTC;
        trace(
            ReflexCurve::ClosedResponse, [&](float f) { return HighPassMagnitude(f, FC, QTC, at.closed_response); },
            response_row, found);
        // The closed box's excursion needs both flags; with closed alone only its response is
        // traced.
        if (curves.excursion) {
            const float X0 = ExcursionScaleAt(d, b.PMAX, b.RTOT, FC, pi, at.excursion_scale);
            trace(
                ReflexCurve::ClosedExcursion,
                [&](float f) { return ClosedExcursion(FC, QTC, f, X0, at.closed_excursion); }, kExcursionReferenceRow,
                found);
        }
    }
    return found;
}

std::optional<Refusal> RefusedReflexInputs(const ReflexInputs& in, const DriverRecord& d) {
    std::vector<std::pair<ReflexInput, float>> checked = {
        {ReflexInput::PMAX, in.PMAX}, {ReflexInput::FLM, in.FLM}, {ReflexInput::RA, in.RA}, {ReflexInput::QL, in.QL}};
    // VB and FB are checked only for a box set by hand, as an alignment computes them and ignores
    // the inputs. DT is checked only when given, so a default diameter does not pass through this
    // check.
    if (!in.alignment) checked.insert(checked.end(), {{ReflexInput::VB, in.VB}, {ReflexInput::FB, in.FB}});
    if (in.DT) checked.push_back({ReflexInput::DT, *in.DT});
    for (const auto& [input, v] : checked)
        if (auto refused = Check(RuleOf(input), v, d)) return refused;
    return std::nullopt;
}

namespace {

ReflexResult Design(const Driver& d, const ReflexInputs& in, float pi) {
    ReflexResult r;
    const ReflexSeries series = ReflexSeriesOf(d, in.RA, kNoPlace);
    r.series = series.series;
    r.QT = series.QT;
    r.box.QL = in.QL;
    r.box.DT = in.DT ? *in.DT : RuleOf(ReflexInput::DT).default_value(d, kNoPlace);
    if (in.alignment) {
        const AlignedBox aligned = AlignBox(r.box, *in.alignment, r.QT, d, kNoPlace);
        r.fit = aligned.fit;
        r.box = aligned.box;
        // Returns early with the port, excursion and closed box still at their defaults, because
        // there is no VB or FB to compute them from; DesignReflexBox turns this result into a
        // refusal.
        if (r.fit.fit != AlignmentFit::Obtained) return r;
    } else {
        r.box.VB = in.VB;
        r.box.FB = in.FB;
    }
    const PortLength port = ComputePortLength(r.box.DT, r.box.FB, r.box.VB, kNoPlace);
    r.box.LT = port.LT;
    r.realizable = port.realizable;

    // As the graph of response and excursion finds them, each curve sampled
    // for its failures (the excursion's samples are those of the search).
    const GraphedReflexBox graphed{r.box, r.QT, r.series.RTOT, in.PMAX, in.FLM};
    // The response samples are thrown away: the sampling is done only so that a Failure anywhere
    // along the curve stops the design. The closed curves are left off, and the closed box is
    // computed separately below.
    const ReflexGraphFindings found = TraceReflexGraph(
        d, graphed, pi, {.excursion = true}, 0.0f, {},
        [](ReflexCurve which, CurveValue h, float row, const ReflexGraphFindings&) {
            if (which == ReflexCurve::Response)
                SampleCurve(GraphFrequencyGrid(), h, row, [](int, float, float) {}, kNoPlace);
        });
    r.FLM = found.FLM;
    r.excursion = found.excursion;
    // Only the frequency is adjusted: a peak found at 19.5 Hz is reported at 20 Hz with its
    // excursion unchanged.
    if (r.excursion) r.excursion->FXM = ShownFXM(r.excursion->FXM);
    r.closed = ClosedBoxOfSameVolume(d, r.series.RTOT, r.box.VB, kNoPlace);
    return r;
}

}  // namespace

Designed<ReflexResult> DesignReflexBox(const Driver& d, const ReflexInputs& in, float pi) {
    if (auto refused = RefusedReflexInputs(in, d)) return *refused;
    try {
        ReflexResult r = Design(d, in, pi);
        // The alignment is tested first because a box set by hand never fills in the fit, which
        // then says nothing about the design.
        if (in.alignment && r.fit.fit != AlignmentFit::Obtained)
            return Refusal{"", AlignmentReason(r.fit, *in.alignment)};
        return r;
    } catch (const Failure& f) {
        return ComputationRefusal(f.number);
    }
}

float ReflexCurves::ReflexLevel(float f) const { return ReflexResponse(filter, f, kNoPlace); }
float ReflexCurves::ReflexExcursionMm(float f) const {
    return ReflexExcursion(filter, f, X0, kNoPlace) * kExcursionReferenceMm;
}
float ReflexCurves::ClosedLevel(float f) const { return HighPassMagnitude(f, FC, QTC, kNoPlace); }
float ReflexCurves::ClosedExcursionMm(float f) const {
    return ClosedExcursion(FC, QTC, f, closed_X0, kNoPlace) * kExcursionReferenceMm;
}

// PMAX is not kept in the result, so the caller must pass the one the design was made with, or the
// excursion curves will not match the peak found. The result must be a completed one, since FC and
// QTC come from its closed box.
ReflexCurves CurvesOf(const Driver& d, const ReflexResult& r, float PMAX, float pi) {
    ReflexCurves c;
    c.filter = MakeVentedBoxFilter(d, r.box.VB, r.box.FB, r.box.QL, r.QT, pi, kNoPlace);
    const float RTOT = r.series.RTOT;
    c.X0 = ExcursionScaleAt(d, PMAX, RTOT, d.FS, pi, kNoPlace);
    c.FC = r.closed.FC;
    c.QTC = r.closed.QTC;
    // Uses c.FC, so it has to come after the assignment above; before it FC would still be 0.
    c.closed_X0 = ExcursionScaleAt(d, PMAX, RTOT, c.FC, pi, kNoPlace);
    return c;
}

}  // namespace tvk
