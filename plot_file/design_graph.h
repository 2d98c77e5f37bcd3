// The graphs of box designs: one quantity of one design (its own box and
// the boxes it is compared with), or the same quantity of up to 12 designs
// overlaid, each in a colour and dash of its own, named in the legend.
//
// The kinds, each with the axis it is read on:
//   level        the level at 2.83 V (dB SPL), with the cone excursion at
//                PMAX on the right-hand mm axis for a single design
//   excursion    the cone excursion at PMAX (mm), the rated XLIN marked
//   group-delay  the group delay (ms)
//   impedance    the impedance's magnitude (ohm)
//   port-speed   the air speed in the port at PMAX (m/s), the 17 m/s
//                limit of port noise marked
//   max-spl      the largest level that PMAX, PE and XLIN allow (dB SPL),
//                with the level at PMAX for a single design
//   phase        the phase of the response (degrees, -180 to 180)
//   radiator-excursion  the passive radiators' excursion at PMAX (mm)
//
// A single design's graph marks F3_CURVE on its first curve, names the
// alignment's own F3 in the title and marks FLM across the frame; an
// overlay gives each design's -3 dB point in its legend entry.
//
// Use:
//   tvk::GraphDesign d;
//   d.title = "12  WOOFER 25 CM";  d.box = "Reflex B4";  d.VB = 75.9;
//   d.curves.push_back({"Reflex", level, excursion, delay, z, port, max, at_pmax});
//   d.F3_CURVE = 35.5f;  d.F3 = 35.26f;  d.FLM = 30;
//   tvk::Result<tvk::PlotRequest> g = tvk::DesignGraphOf(tvk::GraphKind::Level, {d}, 10, 1000);
//   if (!g.ok()) complain(g.refusal); else WritePlotFile(g.plot, "b4.svg");
#pragma once
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "plot_file/plot_file.h"

namespace tvk {

enum class GraphKind { Level, Excursion, GroupDelay, Impedance, PortSpeed, MaxSpl, Phase, RadiatorExcursion };

// "level", "excursion", "group-delay", "impedance", "port-speed", "max-spl",
// "phase", "radiator-excursion".
[[nodiscard]] std::string_view GraphKindName(GraphKind kind);
[[nodiscard]] std::optional<GraphKind> GraphKindNamed(std::string_view name);

// The kinds as the pages' choice offers them (every kind but the
// radiators' excursion, which only a passive-radiator box has): the name,
// the choice's words, and whether a closed box has the quantity.
struct GraphKindChoice {
    std::string_view name;
    std::string_view label;
};
[[nodiscard]] std::span<const GraphKindChoice> GraphKindChoices();
// "level, excursion, group-delay, impedance, port-speed, max-spl, phase,
// radiator-excursion".
[[nodiscard]] std::string GraphKindList();

// The most designs one graph overlays.
constexpr int kMostOverlaid = 12;

using GraphTrace = std::function<float(float f)>;  // empty: not known for this box

// One box of a design and its quantities against frequency (Hz); a value
// that is not finite leaves a gap.
struct GraphCurve {
    std::string label;          // "Without absorbent", "Reflex", "Closed box, same volume"
    GraphTrace level_db;        // dB SPL at 2.83 V and 1 m
    GraphTrace excursion_mm;    // at PMAX
    GraphTrace group_delay_ms;
    GraphTrace impedance_ohm;
    GraphTrace port_speed_ms;
    GraphTrace max_spl_db;
    GraphTrace spl_at_pmax_db;
    GraphTrace phase_deg;              // of the response
    GraphTrace radiator_excursion_mm;  // at PMAX: boxes with a passive radiator
};

struct GraphDesign {
    std::string name;     // its legend entry in an overlay: "3 B4 QL 7"
    std::string title;    // its graph's title alone: driver code and model
    std::string box;      // "Closed box", "Reflex B4", "Reflex set by hand"
    double VB = 0;        // net volume, dmc
    std::string details;  // more values for the subtitle: "FB 35.26 Hz   QL 5"
    std::optional<float> F3;        // the alignment's own -3 dB point, Hz
    std::optional<float> F3_CURVE;  // where the first curve is 3 dB down, Hz
    std::optional<float> FLM;       // lowest frequency of the music programme, Hz
    std::optional<float> XLIN;      // rated linear excursion, mm
    std::vector<GraphCurve> curves; // the design's own box first
};

// The graph of `kind` for one design, or the overlay of several, over the
// frequency range from..to.  Refused: no design, more than 12, a design
// without a first curve, and a kind none of whose quantity the designs
// know (a port speed of a closed box, a largest level without XLIN).
[[nodiscard]] Result<PlotRequest> DesignGraphOf(GraphKind kind, const std::vector<GraphDesign>& designs, float from,
                                                float to);

// Whether an overlay draws `kind` for `d`: its own box, the first curve,
// knows the quantity (a closed box has no port air speed).
[[nodiscard]] bool OverlayKnows(GraphKind kind, const GraphDesign& d);

// The quantity `kind` draws, as a design without it is told: "port air
// speed (a box without a port)".
[[nodiscard]] std::string GraphQuantity(GraphKind kind);

// The same answer under its older name and shape, for the callers that
// still read `plot` and `refusal` (empty when there is a graph).
struct GraphOutcome {
    PlotRequest plot;
    std::string refusal;
    bool ok() const { return refusal.empty(); }
};
[[nodiscard]] inline GraphOutcome DesignGraph(GraphKind kind, const std::vector<GraphDesign>& designs, float from,
                                              float to) {
    Result<PlotRequest> graph = DesignGraphOf(kind, designs, from, to);
    if (!graph) return {PlotRequest{}, graph.why().text};
    return {std::move(graph).value(), ""};
}

// A box volume readable at any size: "VB 75.9 l"; under 0.1 l in
// millilitres, "VB 4.5 ml".
[[nodiscard]] std::string VolumeText(double VB, const std::string& name = "VB");

// The style of the i-th design of an overlay: twelve colours, no two
// alike, and the four dashes in turn.
[[nodiscard]] CurveStyle OverlayStyleFor(int index);

}  // namespace tvk
