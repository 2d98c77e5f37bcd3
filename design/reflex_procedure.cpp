#include "design/reflex_procedure.h"

#include <charconv>
#include <string>
#include <utility>
#include <vector>

#include "core/failure.h"
#include "design/input_rules.h"
#include "domain/excursion_scale.h"
#include "domain/frequency_grid.h"
#include "domain/high_pass.h"

namespace tvk {

namespace {

constexpr int kNoPlace = 0;
constexpr float kFiveMillimetreRow = 132.0f;  // the excursion curve's reference row
constexpr float kLowestFXM = 20.0f;           // the result panel shows FXM from 20 Hz

std::string Shortest(float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace

ReflexSeries ReflexSeriesOf(const Driver& d, float RA, int place) {
    ReflexSeries s;
    s.series = SeriesResistanceOf(d, RA, place);
    s.QT = ParallelQ(d.QMS, s.series.QE, place);
    return s;
}

std::string_view AlignmentHint(AlignmentFit fit) {
    return fit == AlignmentFit::QtTooLow ? "QTS,RA e/o QL troppo bassi" : "QTS,RA e/o QL troppo alti";
}

std::string AlignmentReason(const AlignmentResult& fit, Alignment type) {
    const std::string head = "the " + std::string(AlignmentName(type)) + " alignment cannot be obtained: ";
    if (fit.fit == AlignmentFit::QtTooLow)
        return head + "QTS, RA or QL too low (KQ " + Shortest(fit.KQ) +
               " above 4: the driver's QT is below half the " + Shortest(fit.QTAL) + " the alignment calls for)";
    return head + "QTS, RA or QL too high (KQ " + Shortest(fit.KQ) +
           " below 0.25: the driver's QT is above twice the " + Shortest(fit.QTAL) + " the alignment calls for)";
}

float ExcursionScaleAt(const Driver& d, float PMAX, float RTOT, float F, float pi, int place) {
    const float stiffness = Stiffness(pi, F, d.MSKG, place);
    const PeakForce force = PeakForceAt(PMAX, d.BL, RTOT, place);
    return ExcursionScale(force.FPK, stiffness, place);
}

std::optional<ExcursionPeak> SearchLargestExcursion(const VentedBoxFilter& box, float X0, float FLM, int curve_place,
                                                    int search_place) {
    const FrequencyGrid grid = GraphFrequencyGrid();
    const float searched = SearchedMusicLimit(FLM);
    ExcursionSearch search(searched, grid.X(searched));
    SampleCurve(
        grid, [&](float f) { return ReflexExcursion(box, f, X0, curve_place); }, kFiveMillimetreRow,
        [&](int x, float f, float y) { search.Sample(x, f, y); }, curve_place);
    return search.Finish(search_place);
}

SealedBox ClosedBoxOfSameVolume(const Driver& d, float RTOT, float VB, int place) {
    const float QE = SeriesElectricalQ(d.QES, RTOT, d.RE, place);
    return SealedBoxOfVolume(d.VAS, d.FS, ParallelQ(d.QMS, QE, place), VB, place);
}

std::optional<Refusal> RefusedReflexInputs(const ReflexInputs& in, const DriverRecord& d) {
    std::vector<std::pair<ReflexInput, float>> checked = {
        {ReflexInput::PMAX, in.PMAX}, {ReflexInput::FLM, in.FLM}, {ReflexInput::RA, in.RA}, {ReflexInput::QL, in.QL}};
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
        r.fit = FitAlignment(*in.alignment, in.QL, r.QT, d.FS, d.VAS, kNoPlace);
        r.box.QL = r.fit.QL;
        r.box.QTAL = r.fit.QTAL;
        r.box.KQ = r.fit.KQ;
        if (r.fit.fit != AlignmentFit::Obtained) return r;
        r.box.FB = r.fit.FB;
        r.box.F3 = r.fit.F3;
        r.box.VB = r.fit.VB;
    } else {
        r.box.VB = in.VB;
        r.box.FB = in.FB;
    }
    const PortLength port = ComputePortLength(r.box.DT, r.box.FB, r.box.VB, kNoPlace);
    r.box.LT = port.LT;
    r.realizable = port.realizable;

    // As the graph of response and excursion finds them: the response
    // traced first, then the excursion curve's samples searched from FLM
    // (raised to 20 Hz) on.
    const VentedBoxFilter filter = MakeVentedBoxFilter(d, r.box.VB, r.box.FB, r.box.QL, r.QT, pi, kNoPlace);
    SampleCurve(
        GraphFrequencyGrid(), [&](float f) { return ReflexResponse(filter, f, kNoPlace); }, 0.0f,
        [](int, float, float) {}, kNoPlace);
    const float X0 = ExcursionScaleAt(d, in.PMAX, r.series.RTOT, d.FS, pi, kNoPlace);
    r.FLM = SearchedMusicLimit(in.FLM);
    r.excursion = SearchLargestExcursion(filter, X0, r.FLM, kNoPlace, kNoPlace);
    if (r.excursion && r.excursion->FXM < kLowestFXM) r.excursion->FXM = kLowestFXM;
    r.closed = ClosedBoxOfSameVolume(d, r.series.RTOT, r.box.VB, kNoPlace);
    return r;
}

}  // namespace

Designed<ReflexResult> DesignReflexBox(const Driver& d, const ReflexInputs& in, float pi) {
    if (auto refused = RefusedReflexInputs(in, d)) return *refused;
    try {
        ReflexResult r = Design(d, in, pi);
        if (in.alignment && r.fit.fit != AlignmentFit::Obtained)
            return Refusal{"", AlignmentReason(r.fit, *in.alignment)};
        return r;
    } catch (const Failure& f) {
        return ComputationRefusal(f.number);
    }
}

float ReflexCurves::ReflexLevel(float f) const { return ReflexResponse(filter, f, kNoPlace); }
float ReflexCurves::ReflexExcursionMm(float f) const { return ReflexExcursion(filter, f, X0, kNoPlace) * 5.0f; }
float ReflexCurves::ClosedLevel(float f) const { return HighPassMagnitude(f, FC, QTC, kNoPlace); }
float ReflexCurves::ClosedExcursionMm(float f) const {
    return ClosedExcursion(FC, QTC, f, closed_X0, kNoPlace) * 5.0f;
}

ReflexCurves CurvesOf(const Driver& d, const ReflexResult& r, float PMAX, float pi) {
    ReflexCurves c;
    c.filter = MakeVentedBoxFilter(d, r.box.VB, r.box.FB, r.box.QL, r.QT, pi, kNoPlace);
    const float RTOT = r.series.RTOT;
    c.X0 = ExcursionScaleAt(d, PMAX, RTOT, d.FS, pi, kNoPlace);
    c.FC = r.closed.FC;
    c.QTC = r.closed.QTC;
    c.closed_X0 = ExcursionScaleAt(d, PMAX, RTOT, c.FC, pi, kNoPlace);
    return c;
}

}  // namespace tvk
