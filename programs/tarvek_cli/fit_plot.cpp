/*
 * Builds the request for a graph of a measured impedance curve against its fit and passes it on to
 * be drawn, into a string or into a file. FitPlot makes the request for both outputs, so they show
 * the same curves, scale and subtitle. Each curve is a function of frequency: the measured ones
 * interpolate between points, the fitted ones evaluate the driver model.
 */
#include "programs/tarvek_cli/fit_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>

#include "plot_file/design_graph.h"
#include "plot_file/plot_file.h"
#include "programs/tarvek_cli/design_plot.h"

namespace tvk::cli {

namespace {

// A measured quantity between its points, on a logarithmic frequency
// scale; not a number outside the measured range.
float Between(const ImpedanceCurve& c, double hz, const std::function<double(const MeasuredImpedance&)>& of) {
    // The search needs the points in rising order of frequency; it finds the first one at or above
    // hz.
    const auto after = std::lower_bound(c.begin(), c.end(), hz,
                                        [](const MeasuredImpedance& p, double f) { return p.hz < f; });
    // Turns away an empty curve and a frequency above the last point or below the first, so past
    // the exact match below there is a point before `after`.
    if (after == c.end() || (after == c.begin() && after->hz > hz)) return NAN;
    if (after->hz == hz) return float(of(*after));
    const MeasuredImpedance& a = *(after - 1);
    // The share of the way in log frequency: 200 Hz between points at 100 and 400 Hz gives t =
    // 0.5, so 10 and 20 ohm yield 15.
    const double t = std::log(hz / a.hz) / std::log(after->hz / a.hz);
    return float(of(a) + t * (of(*after) - of(a)));
}

std::string Brief(double v, const char* format) {
    char text[48];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

// The curves hold the measured curve and the fit by reference: the
// request is drawn while both are in the caller's hands.
PlotRequest FitPlot(const ImpedanceCurve& measured, const ImpedanceFit& fit, const std::string& title) {
    const auto model = [&fit](float f) { return DriverImpedance(fit.value, fit.coil, double(f)); };
    const auto magnitude = [](const MeasuredImpedance& p) { return p.ohm; };
    const auto phase = [](const MeasuredImpedance& p) { return p.deg; };
    // The distance between the complex values, so a phase difference counts even where the
    // magnitudes agree; 0.2 ohm apart at a measured 10 ohm is 2%.
    const auto error = [model](const MeasuredImpedance& p) { return 100 * std::abs(model(float(p.hz)) - p.Z()) / p.ohm; };
    PlotRequest plot;
    plot.title = title;
    plot.subtitle = "FS " + Brief(At(fit.value, ImpedanceParameter::FS), "%.2f") + " Hz   QTS " +
                    Brief(fit.QTS, "%.3f") + "   RE " + Brief(At(fit.value, ImpedanceParameter::RE), "%.2f") +
                    " ohm   residual " + Brief(fit.residual_pct, "%.2f") + "%";
    const auto add = [&plot](const char* label, int style, std::function<float(float)> value) {
        plot.curves.push_back({label, PlotAxis::Level, OverlayStyleFor(style), std::move(value)});
    };
    add("Measured |Z| (ohm)", 0, [&measured, magnitude](float f) { return Between(measured, double(f), magnitude); });
    add("Fitted |Z| (ohm)", 1, [model](float f) { return float(std::abs(model(f))); });
    add("Measured phase (deg)", 2, [&measured, phase](float f) { return Between(measured, double(f), phase); });
    add("Fitted phase (deg)", 3, [model](float f) { return float(std::arg(model(f)) * 180 / std::numbers::pi); });
    add("Error of the points (%)", 4, [&measured, error](float f) { return Between(measured, double(f), error); });
    double highest = 0;
    for (const MeasuredImpedance& p : measured)
        if (p.hz >= fit.band.from_hz && p.hz <= fit.band.to_hz) highest = std::max(highest, p.ohm);
    // Rounds up to a whole ten but not below 90, which with the bottom of -90 leaves room for the
    // phase: a peak of 93.2 ohm gives 100, one of 42 gives 90.
    plot.level_top = float(std::max(90.0, std::ceil(highest / 10) * 10));
    plot.level_bottom = -90;
    plot.level_title = "Magnitude (ohm), phase (degrees), error (%)";
    plot.from_hz = float(fit.band.from_hz);
    plot.to_hz = float(fit.band.to_hz);
    return plot;
}

}  // namespace

service::ServiceResult<std::string> FitPlotDocument(const ImpedanceCurve& measured, const ImpedanceFit& fit,
                                                    const std::string& title, PlotFormat format) {
    Result<std::string> doc = PlotDocument(FitPlot(measured, fit, title), format);
    if (!doc) return service::ServiceError{service::ServiceErrorKind::Storage, "", doc.why().text};
    return std::move(doc).value();
}

bool WriteFitPlot(const ImpedanceCurve& measured, const ImpedanceFit& fit, const std::string& title,
                  const std::string& file, std::ostream& err) {
    return WriteDesignPlot(FitPlot(measured, fit, title), file, err);
}

}  // namespace tvk::cli
