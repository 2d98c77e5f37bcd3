/*
 * Turns one or more box designs into a PlotRequest: curves, guides, marks, titles and, for some
 * kinds, the ends of the left-hand axis. A table row per kind holds its texts, its axis rule and
 * the member of GraphCurve to draw, so most code here works alike for every kind. DesignGraphOf
 * runs the steps in a fixed order: the designs are checked, then their curves are added, then the
 * guides, and last an axis from 0 is scaled to what was added. A step that cannot go on returns a
 * sentence saying why, an empty string meaning success.
 */
#include "plot_file/design_graph.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "core/physical_constants.h"
#include "core/shortest_text.h"

namespace tvk {

namespace {

// The rows of kKinds fill these fields by position, so a field added or moved here has to be added
// or moved in every row too.
struct KindInfo {
    GraphKind kind;
    const char* name;
    const char* title;       // of an overlay, and before a single design's values
    const char* axis_title;
    const char* quantity;    // in a refusal
    // A pointer to member: `c.*k.trace` is this kind's trace of curve c. It may be empty, so it is
    // tested before it is called.
    GraphTrace GraphCurve::*trace;
    bool from_zero;          // a linear axis from 0, else the level scale
    // For an axis from 0: the quantity drawn and its unit, for a refusal of
    // values beyond what the axis spans, and what makes them that large.
    const char* drawn = "";
    const char* unit = "";
    // Empty when there is nothing to add; ScaleFromZero then ends its message without the colon.
    const char* cause = "";
    // An axis of fixed ends (the phase's), or none when both are 0.
    float fixed_bottom = 0, fixed_top = 0;
    // The span the values wrap around in (the phase's 360 degrees), 0 for none.
    float wraps = 0;
    // The kind as a page's choice of graph names it.
    const char* choice = "";
};

// The order of the rows is the order in which GraphKindList and GraphKindChoices give the kinds,
// and the first row is the one Info falls back on.
constexpr KindInfo kKinds[] = {
    {GraphKind::Level, "level", "Level response at 2.83 V", "Level at 2.83 V (dB SPL)", "level", &GraphCurve::level_db,
     false, "", "", "", 0, 0, 0, "level"},
    {GraphKind::Excursion, "excursion", "Cone excursion at PMAX", "Cone excursion (mm)", "cone excursion",
     &GraphCurve::excursion_mm, true, "the cone excursion at PMAX", "mm", "PMAX is too large for this graph", 0, 0, 0, "cone excursion"},
    {GraphKind::GroupDelay, "group-delay", "Group delay", "Group delay (ms)", "group delay",
     &GraphCurve::group_delay_ms, true, "the group delay", "ms", "", 0, 0, 0, "group delay"},
    {GraphKind::Impedance, "impedance", "Impedance", "Impedance (ohm)", "impedance", &GraphCurve::impedance_ohm,
     true, "the impedance", "ohm", "", 0, 0, 0, "impedance"},
    {GraphKind::PortSpeed, "port-speed", "Port air speed at PMAX", "Port air speed (m/s)",
     "port air speed (a box without a port)", &GraphCurve::port_speed_ms, true, "the port's air speed at PMAX", "m/s",
     "PMAX is too large for this graph", 0, 0, 0, "port air speed"},
    {GraphKind::MaxSpl, "max-spl", "Largest level, up to PMAX", "Largest level up to PMAX (dB SPL)",
     "largest level (the driver's XLIN is not known)", &GraphCurve::max_spl_db, false, "", "", "", 0, 0, 0, "maximum SPL (needs XLIN)"},
    {GraphKind::Phase, "phase", "Phase of the response", "Phase (degrees)", "phase", &GraphCurve::phase_deg, false,
     "", "", "", -180, 180, 360, "phase"},
    {GraphKind::RadiatorExcursion, "radiator-excursion", "Passive radiator excursion at PMAX",
     "Radiator excursion (mm)", "radiator excursion (a box without a passive radiator)",
     &GraphCurve::radiator_excursion_mm, true, "the radiator's excursion at PMAX", "mm",
     "PMAX is too large for this graph", 0, 0, 0, "passive radiators' excursion"},
};

// The reference stays good for the whole run, as it points into the constant table. A kind without
// a row gets the level row.
const KindInfo& Info(GraphKind kind) {
    for (const KindInfo& k : kKinds)
        if (k.kind == kind) return k;
    return kKinds[0];
}

// Counts the steps; with both ends included, a curve is read at 241 frequencies.
constexpr int kScaleSamples = 240;     // per curve, to find an axis's top

std::string Brief(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

std::string Hz(float f) { return Brief(f, 1) + " Hz"; }

// The top of a linear axis from 0: the first of 1, 2, 2.5, 3, 4, 5, 6, 8
// times a power of ten at least 5% above the largest value, so that the
// level scale's steps of 1, 2 and 5 divide it.  The largest value an axis
// holds is kWidestLevelSpan / kHeadroom.
constexpr double kHeadroom = 1.05;
double NiceTop(double largest) {
    // Largest returns minus infinity when no sample is finite. The logarithm of a negative number
    // is NaN, with which the loop below would never end; an axis from 0 to 1 is given instead.
    if (!(largest > 0) || !std::isfinite(largest)) return 1;
    const double wanted = largest * kHeadroom;
    for (double decade = std::pow(10.0, std::floor(std::log10(wanted)));; decade *= 10)
        for (double m : {1.0, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0})
            if (m * decade >= wanted) return m * decade;
}

double Largest(const std::vector<PlotCurve>& curves, float from, float to) {
    double largest = -HUGE_VAL;
    for (const PlotCurve& c : curves)
        for (int i = 0; i <= kScaleSamples; ++i) {
            // Equal ratios rather than equal differences, as on the logarithmic axis: from 10 to
            // 1000 Hz, sample 120 of 240 is at 100 Hz.
            const float f = float(double(from) * std::pow(double(to) / double(from), double(i) / kScaleSamples));
            const float v = c.value(f);
            // Gaps are passed over. An infinite value taken as the largest would make NiceTop fall
            // back to 1 and lose the scale of the finite ones.
            if (std::isfinite(v)) largest = std::max(largest, double(v));
        }
    return largest;
}

// The left-hand axis of a kind read from 0, its top holding the curves and
// the guides on it; a refusal when no axis spans that far.
std::string ScaleFromZero(const KindInfo& k, PlotRequest& plot) {
    // PlotAxis::Level stands for the left-hand axis whatever it shows, so millimetres,
    // milliseconds and ohms are on it here too.
    std::vector<PlotCurve> left;
    for (const PlotCurve& c : plot.curves)
        if (c.axis == PlotAxis::Level) left.push_back(c);
    double largest = Largest(left, plot.from_hz, plot.to_hz);
    // Guides count as well, so that a limit above all curves still lies inside the frame: with the
    // port noise line at 17 m/s and a curve that reaches 4, the top becomes 20.
    for (const PlotGuide& g : plot.guides)
        if (g.axis == PlotAxis::Level && std::isfinite(g.value)) largest = std::max(largest, double(g.value));
    const double top = NiceTop(largest);
    // The rounded top has to fit, not just the largest value. The message therefore quotes the
    // limit with the headroom taken off, in terms of the values themselves.
    if (!(top <= kWidestLevelSpan)) {
        char reached[32], most[32];
        std::snprintf(reached, sizeof reached, "%.3g", largest);
        std::snprintf(most, sizeof most, "%.3g", kWidestLevelSpan / kHeadroom);
        return std::string(k.drawn) + " reaches " + reached + " " + k.unit + ", beyond the " + most + " " + k.unit +
               " a graph's axis holds" + (*k.cause ? std::string(": ") + k.cause : "");
    }
    plot.level_bottom = 0;
    plot.level_top = float(top);
    return "";
}

// In an overlay the design is told by its number, counted from 1, and its name if it has one:
// "design 2 (3 B4 QL 7): no group delay".
std::string Refused(const GraphDesign& d, size_t index, size_t count, const KindInfo& k) {
    // Named in the middle of a message: "the closed box", "the reflex B4".
    std::string box = d.box;
    // tolower is undefined for a negative char, hence the cast; the test before it keeps box[0]
    // off an empty string.
    if (!box.empty()) box[0] = char(std::tolower(static_cast<unsigned char>(box[0])));
    const std::string who = count == 1 ? (box.empty() ? "the design" : "the " + box)
                                       : "design " + std::to_string(index + 1) + (d.name.empty() ? "" : " (" + d.name + ")");
    return who + ": no " + k.quantity;
}

// The first check of every graph; empty when it can be drawn.
std::string CheckDesigns(const KindInfo& k, const std::vector<GraphDesign>& designs) {
    if (designs.empty()) return "no design to draw";
    if (designs.size() > size_t(kMostOverlaid))
        return std::to_string(designs.size()) + " designs: at most " + std::to_string(kMostOverlaid) +
               " in one graph";
    for (size_t i = 0; i < designs.size(); ++i) {
        const GraphDesign& d = designs[i];
        if (d.curves.empty()) return Refused(d, i, designs.size(), k);
        // A single design may draw any of its boxes, so one that knows the quantity is enough. An
        // overlay draws only the first curve of each design, so that one must know it; Overlay
        // relies on this and does not test the trace again.
        const bool known = designs.size() == 1
                               ? std::any_of(d.curves.begin(), d.curves.end(),
                                             [&](const GraphCurve& c) { return bool(c.*k.trace); })
                               : bool(d.curves.front().*k.trace);
        if (!known) return Refused(d, i, designs.size(), k);
    }
    return "";
}

// Parts that are not known drop out together with their three spaces: "Level response at 2.83 V
// Reflex B4   VB 75.9 l   F3 35.26 Hz".
std::string Subtitle(const KindInfo& k, const GraphDesign& d) {
    // The kind first, which says what the level is at.
    std::string s = std::string(k.title) + "   ";
    s += d.box + "   " + VolumeText(d.VB);
    if (d.F3) s += "   F3 " + Brief(*d.F3, 2) + " Hz";
    if (!d.details.empty()) s += "   " + d.details;
    return s;
}

void AddGuides(const KindInfo& k, const std::vector<GraphDesign>& designs, PlotRequest& plot) {
    if (k.kind == GraphKind::PortSpeed) plot.guides.push_back(
            {PlotAxis::Level, float(kPortNoiseSpeed), "port noise " + ShortestText(kPortNoiseSpeed) + " m/s"});
    // One line has to hold for the whole graph, so XLIN is drawn only when every design has
    // exactly the same value; a design without one counts as different.
    const std::optional<float> xlin = designs.front().XLIN;
    const bool shared = xlin && std::all_of(designs.begin(), designs.end(),
                                            [&](const GraphDesign& d) { return d.XLIN == xlin; });
    if (!shared) return;
    const std::string label = "XLIN " + Brief(*xlin, 1) + " mm";
    if (k.kind == GraphKind::Excursion) plot.guides.push_back({PlotAxis::Level, *xlin, label});
    // Only a single design's level graph has excursion curves on the right-hand axis, so an
    // overlay has no scale to read this line on.
    if (k.kind == GraphKind::Level && designs.size() == 1) plot.guides.push_back({PlotAxis::Excursion, *xlin, label});
}

void SingleDesign(const KindInfo& k, const GraphDesign& d, PlotRequest& plot) {
    plot.title = d.title;
    plot.subtitle = Subtitle(k, d);
    // Advances only when a curve is really added, so a missing trace uses up no style.
    // CurveStyleFor repeats after four, as with the level and excursion of a third box.
    int style = 0;
    auto add = [&](const std::string& label, PlotAxis axis, const GraphTrace& trace) {
        if (trace) plot.curves.push_back({label, axis, CurveStyleFor(style++), trace, k.wraps});
    };
    for (const GraphCurve& c : d.curves) {
        switch (k.kind) {
            case GraphKind::Level:
                add(c.label, PlotAxis::Level, c.level_db);
                add(c.label + " (excursion)", PlotAxis::Excursion, c.excursion_mm);
                break;
            case GraphKind::MaxSpl:
                add(c.label + ": largest level", PlotAxis::Level, c.max_spl_db);
                // Compares addresses to find the design's own box; the boxes it is compared with
                // get only their largest level.
                if (&c == &d.curves.front()) add(c.label + ": level at PMAX", PlotAxis::Level, c.spl_at_pmax_db);
                break;
            default: add(c.label, PlotAxis::Level, c.*k.trace);
        }
    }
    // Without a level trace on the first box, the first curve of the plot would be some other one,
    // and the marker would not belong to it.
    if (k.kind == GraphKind::Level && d.F3_CURVE && d.curves.front().level_db)
        plot.markers.push_back({*d.F3_CURVE, "-3 dB " + Hz(*d.F3_CURVE), 0});
    if (d.FLM) plot.frequency_marks.push_back({*d.FLM, "FLM " + Brief(*d.FLM, 0) + " Hz"});
}

void Overlay(const KindInfo& k, const std::vector<GraphDesign>& designs, PlotRequest& plot) {
    plot.title = std::string(k.title) + ", " + std::to_string(designs.size()) + " designs";
    for (size_t i = 0; i < designs.size(); ++i) {
        const GraphDesign& d = designs[i];
        std::string label = (d.name.empty() ? "design " + std::to_string(i + 1) : d.name) + ", " + VolumeText(d.VB);
        if (k.kind == GraphKind::Level && d.F3_CURVE) label += ", -3 dB " + Hz(*d.F3_CURVE);
        // The style follows the design's position, so a design keeps its colour and dash from one
        // kind of graph to the next while the list is unchanged.
        plot.curves.push_back({label, PlotAxis::Level, OverlayStyleFor(int(i)), d.curves.front().*k.trace, k.wraps});
    }
}

}  // namespace

std::string_view GraphKindName(GraphKind kind) { return Info(kind).name; }

// Built on the first call and kept, so that the returned span stays valid after the function ends.
std::span<const GraphKindChoice> GraphKindChoices() {
    static const std::vector<GraphKindChoice> choices = [] {
        std::vector<GraphKindChoice> all;
        for (const KindInfo& k : kKinds) all.push_back({k.name, k.choice});
        return all;
    }();
    return choices;
}

std::string GraphKindList() {
    std::string list;
    for (const KindInfo& k : kKinds) list += (list.empty() ? "" : ", ") + std::string(k.name);
    return list;
}

// The match is exact, capitals included. An unknown name gives none, unlike Info, which falls back
// on the level.
std::optional<GraphKind> GraphKindNamed(std::string_view name) {
    for (const KindInfo& k : kKinds)
        if (name == k.name) return k.kind;
    return std::nullopt;
}

// The same test that CheckDesigns makes for each design of an overlay, so a caller can leave out
// designs that would have the whole graph refused.
bool OverlayKnows(GraphKind kind, const GraphDesign& d) {
    return !d.curves.empty() && bool(d.curves.front().*Info(kind).trace);
}

std::string GraphQuantity(GraphKind kind) { return Info(kind).quantity; }

Result<PlotRequest> DesignGraphOf(GraphKind kind, const std::vector<GraphDesign>& designs, float from, float to) {
    const KindInfo& k = Info(kind);
    // Has to come first: the steps below use designs.front() and curves.front() without testing
    // for them.
    if (std::string refused = CheckDesigns(k, designs); !refused.empty()) return Reason{std::move(refused)};
    PlotRequest plot;
    plot.from_hz = from;
    plot.to_hz = to;
    plot.level_title = k.axis_title;
    if (designs.size() == 1)
        SingleDesign(k, designs.front(), plot);
    else
        Overlay(k, designs, plot);
    // Has to precede ScaleFromZero, which makes room for the guides too.
    AddGuides(k, designs, plot);
    // Equal ends mean that none are fixed. Kinds with neither fixed ends nor an axis from 0, such
    // as the level, leave both ends as PlotRequest has them.
    if (k.fixed_bottom != k.fixed_top) {
        plot.level_bottom = k.fixed_bottom;
        plot.level_top = k.fixed_top;
    }
    if (k.from_zero)
        if (std::string refused = ScaleFromZero(k, plot); !refused.empty()) return Reason{std::move(refused)};
    return plot;
}

// 75.9 gives "VB 75.9 l", 0.0045 gives "VB 4.5 ml" and a volume that is not finite gives "VB ?".
std::string VolumeText(double VB, const std::string& name) {
    if (!std::isfinite(VB)) return name + " ?";
    if (VB >= 0.1) return name + " " + Brief(VB, 1) + " l";
    const double ml = VB * 1000;
    if (ml >= 1) return name + " " + Brief(ml, 1) + " ml";
    char buf[32];
    // Two significant digits instead of one decimal, so that a tiny volume does not round to 0.0:
    // 0.00045 l reads "0.45 ml".
    std::snprintf(buf, sizeof buf, " %.2g ml", ml);
    return name + buf;
}

// The first four styles equal those of CurveStyleFor. The colour table is sized by kMostOverlaid,
// so a larger limit needs more colours here.
CurveStyle OverlayStyleFor(int index) {
    static const PlotColour kColours[kMostOverlaid] = {
        {0.10, 0.27, 0.60},  // dark blue
        {0.80, 0.16, 0.13},  // red
        {0.13, 0.55, 0.25},  // green
        {0.45, 0.22, 0.60},  // purple
        {0.92, 0.52, 0.05},  // orange
        {0.00, 0.55, 0.60},  // teal
        {0.55, 0.33, 0.15},  // brown
        {0.85, 0.25, 0.62},  // magenta
        {0.50, 0.52, 0.05},  // olive
        {0.20, 0.20, 0.20},  // near black
        {0.35, 0.62, 0.92},  // sky blue
        {0.55, 0.05, 0.22},  // wine
    };
    static const std::vector<double> kDashes[4] = {{}, {16, 7}, {5, 5}, {18, 5, 4, 5}};
    // The remainder of a negative number is negative in C++; adding the count and taking it again
    // brings -1 to 11.
    const int i = ((index % kMostOverlaid) + kMostOverlaid) % kMostOverlaid;
    return {kColours[i], 3.2, kDashes[i % 4]};
}

}  // namespace tvk
