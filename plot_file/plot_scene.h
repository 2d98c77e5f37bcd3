// A plot laid out as a list of drawing items on a 1200 x 800 canvas, the
// same for every file format: the SVG writer and the cairo renderer only
// translate the items.
#pragma once
#include <string>
#include <variant>
#include <vector>

#include "plot_file/plot_axes.h"
#include "plot_file/plot_file.h"

namespace tvk {

constexpr double kCanvasWidth = 1200;
constexpr double kCanvasHeight = 800;

struct ScenePoint {
    double x = 0, y = 0;
};

// Open polylines drawn with one stroke; `kind` is "curve" for the curves
// (then `id` is "curve-N"), otherwise "frame", "grid", "marker", "guide",
// "frequency-mark" or "legend".
struct SceneLine {
    std::vector<std::vector<ScenePoint>> pieces;
    PlotColour colour;
    double width = 1;
    std::vector<double> dash;
    std::string kind;
    std::string id;
};

enum class TextAnchor { Start, Middle, End };

// Text on its baseline at (x, y); a vertical text reads upwards.
struct SceneText {
    double x = 0, y = 0;
    std::string text;
    double size = 16;
    bool bold = false;
    TextAnchor anchor = TextAnchor::Start;
    bool vertical = false;
    bool halo = false;  // a white rim that keeps it readable over lines
    PlotColour colour;
};

struct SceneDot {
    ScenePoint at;
    double radius = 5;
    PlotColour fill;
};

using SceneItem = std::variant<SceneLine, SceneText, SceneDot>;

struct PlotScene {
    PlotAxes axes;
    std::string title;  // the document's title
    std::vector<SceneItem> items;
};

// Whether the request can be drawn; if not, why (the frequency range, the
// level range, a marker's curve).
Result<void> CheckPlotRequest(const PlotRequest& plot);

// The laid-out plot of a checked request.
PlotScene BuildPlotScene(const PlotRequest& plot);

// A curve's samples as canvas points, broken where a value is not finite
// and cut where the curve leaves the band top..bottom (y), each cut ending
// on the band's edge.
std::vector<std::vector<ScenePoint>> ClipToBand(const std::vector<ScenePoint>& samples,
                                                const std::vector<bool>& finite, double top, double bottom);

// The points of a polyline that its drawing needs: those within
// `tolerance` canvas units of the line through the points kept on either
// side are left out (the first and the last are always kept), so that a
// smooth curve of hundreds of samples is drawn by the few dozen points
// that its pixels show.
std::vector<ScenePoint> Thinned(const std::vector<ScenePoint>& points, double tolerance);

// How far a thinned curve may stray from its samples: a tenth of a canvas
// unit, far below what a screen or a printed page tells apart.
constexpr double kCurveTolerance = 0.1;

// Text fit for any output: invalid UTF-8 as U+FFFD, control characters as
// blanks.
std::string CleanText(const std::string& text);

}  // namespace tvk
