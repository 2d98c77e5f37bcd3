/*
 * Turns the figures of a finished design into what the graphs draw, and the text of a plot request
 * into checked values. The Read functions fill their last argument and return a fault, or nothing
 * when the text is taken. ClosedGraphDesign and ReflexGraphDesign write the title, legend name and
 * details, and make each curve through CurveOf. DesignGraphDocument then draws one or several such
 * designs and renders them in the format asked for.
 */
#include "service/design_plot.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "service/messages.h"
#include "service/number_text.h"

namespace tvk::service {

namespace {

// A value in a few digits for a title: "58.33", "0.528", "146".
std::string Brief(float v, int decimals) {
    // snprintf cuts a longer text to 31 characters, so a huge value cannot run past the buffer.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, double(v));
    return buf;
}

// The two blanks between code and model are relied on by ChangedSince in
// service/design_overlay.cpp, which splits the title at them.
std::string Title(int code, const DesignDriver& stored) { return std::to_string(code) + "  " + stored.model; }

// The driver in an overlay's legend: its code and model, so that designs of
// several drivers are told apart.
std::string LegendDriver(int code, const DesignDriver& stored) {
    // Blanks at the model's end are dropped because more text follows in the legend: "3 WOOFER 21
    // closed". A model of blanks alone leaves just the code.
    std::string model = stored.model;
    while (!model.empty() && model.back() == ' ') model.pop_back();
    return model.empty() ? std::to_string(code) : std::to_string(code) + " " + model;
}

// A double as the graphs take it: NaN (a gap) beyond the singles' range.
float Single(double v) { return std::isfinite(v) && std::abs(v) <= double(FLT_MAX) ? float(v) : NAN; }

// For single values rather than curves: a missing value and one beyond the singles' range both
// come out as none, since a lone value has no gap to show. The inner calls take the double
// overload above, whose NaN is what isfinite catches.
std::optional<float> Single(const std::optional<double>& v) {
    return v && std::isfinite(Single(*v)) ? std::optional<float>(Single(*v)) : std::nullopt;
}

// One box's quantities: the designer's level and excursion, the analyses'
// others (none when the box's values give no finite analyses).
GraphCurve CurveOf(const std::string& label, const DesignBoxCurves& box) {
    GraphCurve c;
    c.label = label;
    c.level_db = box.level_db;
    c.excursion_mm = box.excursion_mm;
    // Without a response the other curves stay unset, and only level and excursion are given.
    if (!box.response) return c;
    // Each function below captures its own copy of the response, so the curves can still be called
    // when `box` is gone, as when an overlay gathers designs before drawing them.
    const BoxResponse r = *box.response;
    c.group_delay_ms = [r](float f) { return Single(r.group_delay_s(f) * 1000); };
    c.impedance_ohm = [r](float f) { return Single(std::abs(r.impedance(f))); };
    if (r.port_speed) c.port_speed_ms = [r](float f) { return Single(r.port_speed(f)); };
    // Without XLIN the curve is left unset as a whole; with it, a single frequency that has no
    // value becomes a gap.
    if (r.rated.XLIN)
        c.max_spl_db = [r](float f) {
            const std::optional<double> v = MaxSplDb(r, f);
            return v ? Single(*v) : NAN;
        };
    c.spl_at_pmax_db = [r](float f) { return Single(SplAtPmaxDb(r, f)); };
    // std::arg gives radians from -pi to pi, so the phase lies within -180 to 180 degrees and
    // jumps where it passes the end; pi/2 comes out as 90.
    c.phase_deg = [r](float f) { return Single(std::arg(r.transfer(f)) * 180 / std::numbers::pi); };
    return c;
}

}  // namespace

DesignFault ReadFrequencyRange(const std::string& from, const std::string& to, PlotRange& range) {
    const Result<float> low = ReadSingle(from), high = ReadSingle(to);
    // `range` is written before the bounds are checked, so after a fault it may hold the refused
    // values and must not be used.
    if (low) range.from = *low;
    if (high) range.to = *high;
    // The comparisons are negated so that a NaN, which fails every comparison, is refused too. 1
    // to 100000 is taken; 20 to 20 is not, as the range would be empty.
    if (!low || !high || !(range.from >= 1) || !(range.from < range.to) || !(range.to <= 100000))
        return ServiceError{ServiceErrorKind::BadInput, "",
                            "--from and --to: a frequency range from 1 Hz to 100 kHz, --from below --to"};
    return std::nullopt;
}

DesignFault ReadPlotRequest(const std::string& file, const std::string& from, const std::string& to,
                            PlotRange& range) {
    if (!PlotFormatFor(file))
        return ServiceError{ServiceErrorKind::BadInput, "plot", file + " must end in .svg, .pdf or .png"};
    return ReadFrequencyRange(from, to, range);
}

DesignFault ReadGraphKind(const std::string& name, GraphKind& kind) {
    // On an unknown name `kind` keeps the value the caller gave it.
    if (const std::optional<GraphKind> k = GraphKindNamed(name)) {
        kind = *k;
        return std::nullopt;
    }
    return ServiceError{ServiceErrorKind::BadInput, "graph",
                        "\"" + name + "\" is none of " + GraphKindList()};
}

GraphDesign ClosedGraphDesign(int code, const DesignDriver& stored, const ClosedBox& b,
                              const std::vector<DesignBoxCurves>& curves, const DesignAnalyses& a,
                              const RatedValues& rated) {
    GraphDesign d;
    d.title = Title(code, stored);
    d.box = "Closed box";
    // FC and RA are named only where they were chosen, to tell overlaid designs of one driver
    // apart: "3 WOOFER 21 closed, FC 45.0 Hz, RA 0.50".
    d.name = LegendDriver(code, stored) + " closed" +
             (b.SizingChoice == Sizing::ByFrequency ? ", FC " + Brief(b.FC, 1) + " Hz" : "") +
             (b.RA != 0 ? ", RA " + Brief(b.RA, 2) : "");
    d.VB = b.VB;
    d.details = "FC " + Brief(b.FC, 2) + " Hz   QTC " + Brief(b.QTC, 3) + "   XMAX " + Brief(b.XMAX, 2) +
                " mm   with absorbent " + VolumeText(b.VBF, "VBF") + ", FCF " + Brief(b.FCF, 2) + " Hz";
    d.F3_CURVE = Single(a.F3_CURVE);
    d.FLM = b.FLM;
    d.XLIN = Single(rated.XLIN);
    const char* labels[2] = {"Without absorbent", "With absorbent"};
    // The labels go by place, so the caller must give the box without absorbent first. Curves
    // after the second are left out, and a shorter list gives fewer curves.
    for (size_t i = 0; i < curves.size() && i < 2; ++i) d.curves.push_back(CurveOf(labels[i], curves[i]));
    return d;
}

GraphDesign ReflexGraphDesign(int code, const DesignDriver& stored, const ReflexInputs& in, const ReflexResult& r,
                              const std::vector<DesignBoxCurves>& curves, const DesignAnalyses& a,
                              const RatedValues& rated) {
    GraphDesign d;
    d.title = Title(code, stored);
    const std::string type = in.alignment ? std::string(AlignmentName(*in.alignment)) : "";
    d.box = "Reflex " + (in.alignment ? type : "set by hand");
    // A box set by hand has no alignment to be named by, so its tuning stands there instead: "3
    // WOOFER 21 FB 38.5 Hz QL 7.0".
    d.name = LegendDriver(code, stored) + " " + (in.alignment ? type : "FB " + Brief(r.box.FB, 1) + " Hz") + " QL " +
             Brief(r.box.QL, 1) + (in.RA != 0 ? ", RA " + Brief(in.RA, 2) : "");
    d.VB = r.box.VB;
    // A port that cannot be realized shows "IRR." in place of its length, and XMAX appears only
    // when the excursion was worked out.
    d.details = "FB " + Brief(r.box.FB, 2) + " Hz   QL " + Brief(r.box.QL, 2) + "   port " + Brief(r.box.DT, 0) +
                " x " + (r.realizable ? Brief(r.box.LT, 0) : "IRR.") + " mm" +
                (r.excursion ? "   XMAX " + Brief(r.excursion->XMAX, 2) + " mm" : "");
    // F3 belongs to the alignment, so it stays unset for a box set by hand; F3_CURVE is given
    // either way.
    if (in.alignment) d.F3 = r.box.F3;
    d.F3_CURVE = Single(a.F3_CURVE);
    d.FLM = r.FLM;
    d.XLIN = Single(rated.XLIN);
    // By place again: the reflex box must come first in `curves`, the closed box second.
    const char* labels[2] = {"Reflex", "Closed box, same volume"};
    for (size_t i = 0; i < curves.size() && i < 2; ++i) d.curves.push_back(CurveOf(labels[i], curves[i]));
    return d;
}

ServiceResult<std::string> DesignGraphDocument(GraphKind kind, const std::vector<GraphDesign>& designs,
                                               const PlotRange& range, PlotFormat format) {
    // Drawing and rendering can each refuse. A refusal to draw is given behind the graph kind's
    // name, one from rendering in its own words.
    const GraphOutcome graph = DesignGraph(kind, designs, range.from, range.to);
    if (!graph.ok()) return ServiceError{ServiceErrorKind::Refused, "graph", std::string(GraphKindName(kind)) + ": " + graph.refusal};
    Result<std::string> doc = PlotDocument(graph.plot, format);
    if (!doc) return ServiceError{ServiceErrorKind::Refused, "graph", doc.why().text};
    return std::move(doc).value();
}

}  // namespace tvk::service
