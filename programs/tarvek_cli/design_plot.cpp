#include "programs/tarvek_cli/design_plot.h"

#include <cmath>
#include <cstdio>

#include "core/failure.h"
#include "domain/high_pass.h"
#include "plot_file/curve_crossing.h"
#include "plot_file/plot_file.h"
#include "programs/tarvek_cli/messages.h"
#include "programs/tarvek_cli/number_text.h"

namespace tvk::cli {

namespace {

constexpr int kPlace = 0;

// A value in a few digits for a title: "58.33", "0.528", "146".
std::string Brief(float v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, double(v));
    return buf;
}

// The level of a curve whose magnitude ratio is h: the reference level
// plus 20 log10 h, as the graphs draw it; not finite where h fails.
template <typename H>
std::function<float(float)> Level(float reference, H h) {
    return [reference, h](float f) {
        try {
            return reference + 20.0f * std::log10(h(f));
        } catch (const Failure&) {
            return NAN;
        }
    };
}

template <typename X>
std::function<float(float)> Excursion(X x) {
    return [x](float f) {
        try {
            return x(f);
        } catch (const Failure&) {
            return NAN;
        }
    };
}

std::string Title(int code, const StoredDriver& stored) { return std::to_string(code) + "  " + stored.model; }

// The -3 dB point of a level curve: where it first rises to 3 dB below
// the reference level.
std::optional<float> Minus3dB(const PlotRequest& plot, int curve, float reference) {
    return LowestRiseThrough(plot.curves[size_t(curve)].value, reference - 3.0f, plot.from_hz, plot.to_hz);
}

// The main curve's -3 dB point marked on it; another curve's told in its
// legend, so that the labels never cover one another.
void MarkMinus3dB(PlotRequest& plot, int curve, float reference) {
    if (auto f = Minus3dB(plot, curve, reference)) plot.markers.push_back({*f, "-3 dB " + Brief(*f, 1) + " Hz", curve});
}
void NameMinus3dB(PlotRequest& plot, int curve, float reference) {
    if (auto f = Minus3dB(plot, curve, reference))
        plot.curves[size_t(curve)].label += " (-3 dB " + Brief(*f, 1) + " Hz)";
}

}  // namespace

bool WriteDesignPlot(const PlotRequest& plot, const std::string& file, std::ostream& err) {
    const PlotOutcome outcome = WritePlotFile(plot, file);
    if (!outcome.ok()) {
        err << "tarvek: " << Shown(outcome.message) << "\n";
        return false;
    }
    return true;
}

bool ReadPlotRequest(const std::string& file, const std::string& from, const std::string& to, PlotRange& range,
                     std::ostream& err) {
    if (!PlotFormatFor(file)) {
        err << "tarvek: --plot: " << Shown(file) << " must end in .svg, .pdf or .png\n";
        return false;
    }
    const Result<float> low = ReadSingle(from), high = ReadSingle(to);
    if (low) range.from = *low;
    if (high) range.to = *high;
    if (!low || !high || !(range.from >= 1) || !(range.from < range.to) || !(range.to <= 100000)) {
        err << "tarvek: --from and --to: a frequency range from 1 Hz to 100 kHz, --from below --to\n";
        return false;
    }
    return true;
}

PlotRequest ClosedBoxPlot(const PlotRange& range, int code, const StoredDriver& stored, const ClosedBox& b) {
    PlotRequest plot;
    plot.title = Title(code, stored);
    plot.subtitle = "Closed box   VB " + Brief(b.VB, 1) + " l   FC " + Brief(b.FC, 2) + " Hz   QTC " + Brief(b.QTC, 3) +
                    "   XMAX " + Brief(b.XMAX, 2) + " mm   with absorbent VBF " + Brief(b.VBF, 1) + " l, FCF " +
                    Brief(b.FCF, 2) + " Hz";
    plot.from_hz = range.from;
    plot.to_hz = range.to;
    const char* labels[2] = {"Without absorbent", "With absorbent"};
    for (int i = 0; i < 2; ++i) {
        const float fr = b.F[size_t(i)], q = b.Q[size_t(i)];
        plot.curves.push_back({labels[i], PlotAxis::Level, CurveStyleFor(i),
                               Level(b.SPLA, [fr, q](float f) { return HighPassMagnitude(f, fr, q, kPlace); })});
    }
    MarkMinus3dB(plot, 0, b.SPLA);
    NameMinus3dB(plot, 1, b.SPLA);
    return plot;
}

PlotRequest ReflexBoxPlot(const PlotRange& range, int code, const StoredDriver& stored, const Driver& d,
                          const ReflexInputs& in, const ReflexResult& r) {
    const ReflexCurves c = CurvesOf(d, r, in.PMAX, ComputePi());
    PlotRequest plot;
    plot.title = Title(code, stored);
    plot.subtitle = std::string("Reflex ") +
                    (in.alignment ? std::string(AlignmentName(*in.alignment)) : "set by hand") + "   VB " +
                    Brief(r.box.VB, 1) + " l   FB " + Brief(r.box.FB, 2) + " Hz" +
                    (in.alignment ? "   F3 " + Brief(r.box.F3, 2) + " Hz" : "") + "   QL " + Brief(r.box.QL, 2) +
                    "   port " + Brief(r.box.DT, 0) + " x " + (r.realizable ? Brief(r.box.LT, 0) : "IRR.") + " mm" +
                    (r.excursion ? "   XMAX " + Brief(r.excursion->XMAX, 2) + " mm" : "");
    plot.from_hz = range.from;
    plot.to_hz = range.to;
    const float level = r.series.SPLA;
    plot.curves.push_back(
        {"Reflex", PlotAxis::Level, CurveStyleFor(0), Level(level, [c](float f) { return c.ReflexLevel(f); })});
    plot.curves.push_back({"Reflex excursion", PlotAxis::Excursion, CurveStyleFor(1),
                           Excursion([c](float f) { return c.ReflexExcursionMm(f); })});
    plot.curves.push_back({"Closed box, same volume", PlotAxis::Level, CurveStyleFor(2),
                           Level(level, [c](float f) { return c.ClosedLevel(f); })});
    plot.curves.push_back({"Closed box excursion", PlotAxis::Excursion, CurveStyleFor(3),
                           Excursion([c](float f) { return c.ClosedExcursionMm(f); })});
    if (in.alignment) {
        plot.markers.push_back({r.box.F3, "F3 " + Brief(r.box.F3, 1) + " Hz", 0});
    } else {
        MarkMinus3dB(plot, 0, level);
    }
    NameMinus3dB(plot, 2, level);
    return plot;
}

}  // namespace tvk::cli
