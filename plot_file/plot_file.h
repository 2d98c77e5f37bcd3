// Response plots written to a file for reading and printing: the level
// response of a design (dB SPL on the left-hand axis) and the cone
// excursion (mm on a right-hand axis) over a logarithmic frequency axis,
// with grid, legend, title and -3 dB markers.
//
// The file's extension chooses the format, in any letter case:
//   .svg  vector, one <path class="curve" id="curve-N"> per curve (N from 1
//         in the order given), texts as text
//   .pdf  vector, one page of 780 x 520 pt (fits A4 and letter landscape)
//   .png  1200 x 800 pixels, white background
// Anything else is refused.  The file is written to a temporary file with an
// unpredictable name in the target's folder, synced and renamed into place:
// a failed write leaves the target as it was and no temporary behind.
//
// Use:
//   tvk::PlotRequest plot;
//   plot.title = "12  WOOFER 25 CM";
//   plot.subtitle = "Reflex B4   VB 75.9 l   FB 35.26 Hz   F3 35.5 Hz";
//   plot.curves.push_back({"Reflex", tvk::PlotAxis::Level, tvk::CurveStyleFor(0),
//                          [&](float f) { return spla + 20 * log10(h(f)); }});
//   plot.curves.push_back({"Reflex excursion", tvk::PlotAxis::Excursion,
//                          tvk::CurveStyleFor(1), [&](float f) { return x(f); }});
//   plot.markers.push_back({35.5f, "F3 35.5 Hz", 0});
//   tvk::Result<void> out = tvk::WritePlot(plot, "/abs/path/plot.pdf");
//   if (!out) std::cerr << out.why().text << "\n";   // names the file
//
// A curve's function gives the plotted quantity itself: the level in dB SPL
// for PlotAxis::Level, the excursion in mm for PlotAxis::Excursion.  It is
// sampled across the frequency range; a value that is not finite leaves a
// gap in the curve (nothing that is not a number is ever drawn or written).
// The level axis spans 50 dB ending 5 dB above the highest level rounded up
// to 5 dB, unless `level_top` and `level_bottom` are given; the excursion
// axis starts at 0 mm and shares the level axis's grid lines.
// Texts are UTF-8; invalid sequences and control characters are replaced.
// For a design that gives no -3 dB frequency of its own, LowestRiseThrough
// (plot_file/curve_crossing.h) finds where a level curve first reaches one.
#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "core/result.h"
#include "plot_file/plot_range.h"

namespace tvk {

enum class PlotAxis { Level, Excursion };

struct PlotColour {
    double r = 0, g = 0, b = 0;  // 0 to 1
};

// How a curve is drawn: a colour, a line width (in PNG pixels) and a dash
// pattern of on/off lengths (empty: solid).
struct CurveStyle {
    PlotColour colour;
    double width = 3.0;
    std::vector<double> dash;
};

// Styles that tell curves apart also in grey print: dark blue solid, red
// long dashes, green short dashes, purple dash-dot, then the same again.
CurveStyle CurveStyleFor(int index);

struct PlotCurve {
    std::string label;
    PlotAxis axis = PlotAxis::Level;
    CurveStyle style;
    std::function<float(float f)> value;
    // For values that wrap around (a phase every 360 degrees): the curve
    // is broken where two samples differ by more than half of it, rather
    // than drawn across the axis from one end to the other.
    float wraps = 0;
};

// A frequency marked on a curve (the -3 dB point): a dot on curve number
// `curve` (an index into `curves`) at `frequency`, a thin line down to the
// frequency axis and `label` beside the dot.  A marker outside the frequency
// range is left out.
struct PlotMarker {
    float frequency = 0;
    std::string label;
    int curve = 0;
};

// A value of one axis marked across the frame (a limit such as the rated
// excursion): a dashed line with `label` at its right-hand end.  The
// axis's scale is chosen to hold it; on an excursion axis that the plot
// does not have it is left out.
struct PlotGuide {
    PlotAxis axis = PlotAxis::Level;
    float value = 0;
    std::string label;
};

// A frequency marked across the frame, not on a curve (the lowest
// frequency of the music programme): a dashed line from the top of the
// frame to the frequency axis, `label` at its top.  Outside the frequency
// range it is left out.
struct PlotFrequencyMark {
    float frequency = 0;
    std::string label;
};

// The level axis, when its range is given, spans at most this many of its
// units, so that its grid steps stay within what a single tells apart.
constexpr double kWidestLevelSpan = 1e6;

struct PlotRequest {
    std::string title;     // first line: driver code and model
    std::string subtitle;  // second line: the design's main values
    std::vector<PlotCurve> curves;
    std::vector<PlotMarker> markers;
    std::vector<PlotGuide> guides;
    std::vector<PlotFrequencyMark> frequency_marks;
    float from_hz = kDefaultFromHz;  // frequency range: IsPlotRange(from_hz, to_hz)
    float to_hz = kDefaultToHz;
    std::optional<float> level_top, level_bottom;  // dB, both or neither, at most kWidestLevelSpan apart
    std::string frequency_title = "Frequency (Hz)";
    std::string level_title = "Level (dB SPL)";
    std::string excursion_title = "Cone excursion (mm)";
};

enum class PlotFormat { Svg, Pdf, Png };

// The format the path's extension names, or none.
std::optional<PlotFormat> PlotFormatFor(const std::string& path);

// Writes the plot to `path` (see the top of this file): done, or why not,
// naming the file.
Result<void> WritePlot(const PlotRequest& plot, const std::string& path);

// The same answer under its older name and shape, for the callers that
// still read `message` (empty when written).
struct PlotOutcome {
    std::string message;
    bool ok() const { return message.empty(); }
};
inline PlotOutcome WritePlotFile(const PlotRequest& plot, const std::string& path) {
    const Result<void> written = WritePlot(plot, path);
    return {written ? std::string() : written.why().text};
}

// Where a plot's bytes go, a piece at a time (a file, a string, an
// answer): no error, or the error that ends the plot there.
using PlotSink = std::function<std::error_code(const void* data, size_t size)>;

// The plot of a request CheckPlotRequest passed, in `format`, to `sink`:
// no error, the sink's first error, or PlotNotDrawn().
std::error_code WritePlot(const PlotRequest& plot, PlotFormat format, const PlotSink& sink);

// The error of a picture cairo could not draw (out of memory).
std::error_code PlotNotDrawn();

// The plot as a document in memory, with no file anywhere; the reason
// when it cannot be drawn.
Result<std::string> PlotDocument(const PlotRequest& plot, PlotFormat format);

}  // namespace tvk
