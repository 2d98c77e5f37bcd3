// Designs as the graphs receive them, built from the box analyses: the
// closed-box example, the reflex woofer in its standard alignments, and a
// box far too small to be given in litres.
#pragma once
#include <cmath>
#include <string>

#include "domain/box_response.h"
#include "domain/closed_box_analyses.h"
#include "domain/series_resistance.h"
#include "domain/vented_box.h"
#include "domain/vented_box_analyses.h"
#include "plot_file/design_graph.h"
#include "tests/support/reference_drivers.h"

namespace tvk {

// One box's quantities as the graph draws them.
inline GraphCurve CurveOf(const std::string& label, const BoxResponse& box) {
    GraphCurve c;
    c.label = label;
    c.level_db = [box](float f) { return float(box.SPLA + LevelDb(box, f)); };
    c.excursion_mm = [box](float f) { return float(box.excursion_mm(f)); };
    c.group_delay_ms = [box](float f) { return float(box.group_delay_s(f) * 1000); };
    c.impedance_ohm = [box](float f) { return float(std::abs(box.impedance(f))); };
    if (box.port_speed) c.port_speed_ms = [box](float f) { return float(box.port_speed(f)); };
    if (box.rated.XLIN) c.max_spl_db = [box](float f) { return float(*MaxSplDb(box, f)); };
    c.spl_at_pmax_db = [box](float f) { return float(SplAtPmaxDb(box, f)); };
    return c;
}

inline std::optional<float> Single(const std::optional<double>& v) {
    return v ? std::optional<float>(float(*v)) : std::nullopt;
}

// The closed-box example: resonance 80 Hz, Q 1.0097 empty and 0.8062 with
// absorbent, 100 W, FLM 30 Hz, XLIN 5 mm.
inline ClosedBoxValues ClosedExampleValues() {
    ClosedBoxValues v;
    v.FC = 80;
    v.QTC = 1.0097;
    v.FCF = 80;
    v.QTCF = 0.8062;
    v.QMC = 8;
    v.QMCF = 1 / (30.0 / (80 * 3) + 0.25);
    v.RE = 6;
    v.BL = 7.5;
    v.MSKG = 0.02;
    v.PMAX = 100;
    v.FLM = 30;
    v.SPLA = 93.28;
    v.rated.XLIN = 5;
    v.rated.LE = 0.8;
    return v;
}

inline GraphDesign ClosedExample(const ClosedBoxValues& v = ClosedExampleValues(), double VB = 8.2) {
    GraphDesign d;
    d.title = "1  ESEMPIO CHIUSA";
    d.box = "Closed box";
    d.name = "closed " + std::to_string(int(std::lround(VB))) + " l";
    d.VB = VB;
    d.details = "FC 80.00 Hz   QTC 1.010";
    d.F3_CURVE = float(HighPassMinus3dB(v.FC, v.QTC));
    d.FLM = float(v.FLM);
    d.XLIN = Single(v.rated.XLIN);
    d.curves.push_back(CurveOf("Without absorbent", ClosedBoxResponse(v, Absorbent::Without)));
    d.curves.push_back(CurveOf("With absorbent", ClosedBoxResponse(v, Absorbent::With)));
    return d;
}

// The reflex woofer (FS 30 Hz, VAS 100 dmc, QTS 0.353) in the alignment
// `type` at box losses QL, port 80 mm, PMAX (100 W unless given), FLM 30 Hz,
// XLIN 6 mm, PE 80 W.
inline GraphDesign ReflexExample(Alignment type = Alignment::B4, float QL = 5, double PMAX = 100) {
    Driver dr = reference::ReflexWoofer();
    dr.SD = 0.033f;
    const SeriesResistance s = SeriesResistanceOf(dr, 0, 0);
    const float QT = ParallelQ(dr.QMS, s.QE, 0);
    const AlignmentResult fit = FitAlignment(type, QL, QT, dr.FS, dr.VAS, 0);
    VentedBox box;
    box.QL = fit.QL;
    box.VB = fit.VB;
    box.FB = fit.FB;
    box.DT = 80;
    box.LT = ComputePortLength(80, fit.FB, fit.VB, 0).LT;
    const VentedBoxValues v = VentedBoxValuesOf(dr, box, {QT, 0, s.SPLA, float(PMAX), 30}, {6.0, 80.0, 1.0});
    const auto a = AnalyseVentedBox(v);

    GraphDesign d;
    const std::string name(AlignmentName(type));
    d.title = "2  ESEMPIO REFLEX";
    d.box = "Reflex " + name;
    d.name = name + " QL " + std::to_string(int(std::lround(fit.QL)));
    d.VB = fit.VB;
    char details[96];
    std::snprintf(details, sizeof details, "FB %.2f Hz   QL %.1f   port 80 x %.0f mm", double(fit.FB), double(fit.QL),
                  v.LT);
    d.details = details;
    d.F3 = fit.F3;
    d.F3_CURVE = Single(a->F3_CURVE);
    d.FLM = float(v.FLM);
    d.XLIN = Single(v.rated.XLIN);
    d.curves.push_back(CurveOf("Reflex", VentedBoxResponse(v)));
    // The closed box of the same volume, as the reflex graphs compare it.
    ClosedBoxValues c;
    const double alfa = v.VAS / v.VB;
    c.FC = std::sqrt(alfa + 1) * v.FS;
    c.QTC = v.QT * c.FC / v.FS;
    c.FCF = c.FC;
    c.QTCF = c.QTC;
    c.QMC = c.QMCF = v.QMS * c.FC / v.FS;
    c.RE = v.RE;
    c.BL = v.BL;
    c.MSKG = v.MSKG;
    c.PMAX = v.PMAX;
    c.FLM = v.FLM;
    c.SPLA = v.SPLA;
    c.rated = v.rated;
    d.curves.push_back(CurveOf("Closed box, same volume", ClosedBoxResponse(c, Absorbent::Without)));
    return d;
}

}  // namespace tvk
