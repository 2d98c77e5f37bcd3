/*
 * Lays out a response plot as a list of lines, texts and dots in canvas coordinates, for the
 * format writers to draw. BuildPlotScene samples the curves, chooses the scales from the samples
 * and guides, stacks title, subtitle and legend to find where the frame starts, and only then
 * places anything by axis value. Curves are cut to the frame by ClipToBand and then reduced by
 * Thinned. CheckPlotRequest must have passed the request first, since the building indexes curves
 * without checking. The y coordinate grows downwards, so the frame's top is the smaller number.
 */
#include "plot_file/plot_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "plot_file/cairo_render.h"
#include "plot_file/plot_range.h"

namespace tvk {

namespace {

constexpr int kSamples = 600;  // per curve, across the frequency range
constexpr double kLegendSample = 46, kLegendGap = 8, kLegendSpacing = 30;
constexpr double kLegendSize = 17, kLegendRow = 26;

const PlotColour kInk{0.12, 0.12, 0.12};
const PlotColour kMinorGrid{0.85, 0.85, 0.85};
const PlotColour kMajorGrid{0.72, 0.72, 0.72};
const PlotColour kMarkerLine{0.30, 0.30, 0.30};

std::string Range(double a, double b) { return AxisNumber(a) + " to " + AxisNumber(b); }

// The frequencies at which every curve is sampled, evenly spaced on the
// logarithmic axis, both ends included.
std::vector<double> SampleFrequencies(double from, double to) {
    // One more than kSamples, since both ends count: 601 frequencies for 600 steps. From 10 to
    // 1000 Hz, sample 300 is 10 * 100^0.5 = 100 Hz.
    std::vector<double> f(kSamples + 1);
    for (int i = 0; i <= kSamples; ++i) f[size_t(i)] = from * std::pow(to / from, double(i) / kSamples);
    // The power may round to slightly beside the upper limit; setting it exactly keeps the last
    // sample on the frame's edge.
    f.back() = to;
    return f;
}

// Two lists of the same length as the frequencies. A value that is not finite stays in its place
// with a false flag, so an index means the same frequency in both lists and in the points made
// from them.
struct Sampled {
    std::vector<double> values;
    std::vector<bool> finite;
};

Sampled SampleCurve(const PlotCurve& c, const std::vector<double>& freqs) {
    Sampled s;
    for (double f : freqs) {
        const float v = c.value ? c.value(float(f)) : NAN;
        s.values.push_back(v);
        s.finite.push_back(std::isfinite(v));
    }
    return s;
}

double Y(const PlotAxes& axes, PlotAxis axis, double v) {
    return axis == PlotAxis::Level ? axes.YLevel(v) : axes.YExcursion(v);
}

SceneLine Line(std::vector<std::vector<ScenePoint>> pieces, PlotColour colour, double width, std::string kind,
               std::vector<double> dash = {}) {
    SceneLine l;
    l.pieces = std::move(pieces);
    l.colour = colour;
    l.width = width;
    l.kind = std::move(kind);
    l.dash = std::move(dash);
    return l;
}

// Texts are cleaned here, so callers pass them raw. Whoever measures a text first has to clean it
// too, or the width would be that of another string.
SceneText Text(double x, double y, std::string text, double size, TextAnchor anchor = TextAnchor::Start,
               bool bold = false) {
    SceneText t;
    t.x = x;
    t.y = y;
    t.text = CleanText(text);
    t.size = size;
    t.anchor = anchor;
    t.bold = bold;
    t.colour = kInk;
    return t;
}

struct LegendEntry {
    size_t curve;
    double width;  // sample, gap and label
};

// Legend entries in rows no wider than `room`; each row is centred.
std::vector<std::vector<LegendEntry>> LegendRows(const PlotRequest& plot, double room) {
    std::vector<std::vector<LegendEntry>> rows;
    double used = 0;
    for (size_t i = 0; i < plot.curves.size(); ++i) {
        // The sample, gap and label size used here are the ones BuildPlotScene draws with; if they
        // differ, rows no longer fit or centre.
        const double w =
            kLegendSample + kLegendGap + TextWidth(CleanText(plot.curves[i].label), kLegendSize, false);
        if (rows.empty() || (used + kLegendSpacing + w > room && !rows.back().empty())) {
            rows.emplace_back();
            // Starting one spacing below zero cancels the spacing added for a row's first entry.
            // In a room of 1100, entries 400 wide bring used to 400, then 830; a third would need
            // 1260 and opens a new row. An entry wider than the room still gets a row, alone.
            used = -kLegendSpacing;
        }
        rows.back().push_back({i, w});
        used += kLegendSpacing + w;
    }
    return rows;
}

// The subtitle in lines that fit `room`, broken at the three blanks that
// part its items ("VB 30.0 l   FC 52.72 Hz   --highpass ..."); an item
// wider than the room alone stands on a line of its own.
std::vector<std::string> SubtitleLines(const std::string& subtitle, double room) {
    constexpr std::string_view kParting = "   ";
    // Has to match the size BuildPlotScene gives the subtitle's texts, or lines that fit here
    // would not fit when drawn.
    constexpr double kSize = 17;
    std::vector<std::string> lines;
    std::string line;
    for (size_t from = 0; from <= subtitle.size();) {
        size_t to = subtitle.find(kParting, from);
        if (to == std::string::npos) to = subtitle.size();
        const std::string item = subtitle.substr(from, to - from);
        const std::string longer = line.empty() ? item : line + std::string(kParting) + item;
        if (!line.empty() && TextWidth(CleanText(longer), kSize, false) > room) {
            lines.push_back(line);
            line = item;
        } else {
            line = longer;
        }
        // When no parting is left, to is the subtitle's length, so this step goes past the end and
        // stops the loop.
        from = to + kParting.size();
    }
    // An empty subtitle still gives one empty line. BuildPlotScene subtracts 1 from the unsigned
    // number of lines and relies on there being at least one.
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

// Needs the scales and the frame already set in scene.axes, as each position here is worked out
// from them.
void AddAxes(PlotScene& scene, const PlotRequest& plot) {
    const PlotAxes& a = scene.axes;
    const PlotFrame& fr = a.frame;
    for (const FrequencyLine& line : FrequencyLines(a.from_hz, a.to_hz)) {
        const double x = a.X(line.hz);
        const bool major = !line.label.empty();
        scene.items.push_back(Line({{{x, fr.top}, {x, fr.bottom}}}, major ? kMajorGrid : kMinorGrid,
                                   major ? 1.3 : 1.0, "grid"));
        if (major) scene.items.push_back(Text(x, fr.bottom + 25, line.label, 16, TextAnchor::Middle));
    }
    const int n = a.level.Intervals();
    for (int i = 0; i <= n; ++i) {
        const double db = a.level.bottom + i * a.level.step;
        const double y = a.YLevel(db);
        scene.items.push_back(Line({{{fr.left, y}, {fr.right, y}}}, kMajorGrid, 1.0, "grid"));
        scene.items.push_back(Text(fr.left - 10, y + 6, AxisNumber(db), 16, TextAnchor::End));
        if (a.excursion_step)
            scene.items.push_back(Text(fr.right + 10, y + 6, AxisNumber(i * *a.excursion_step), 16));
    }
    scene.items.push_back(Line({{{fr.left, fr.top}, {fr.right, fr.top}, {fr.right, fr.bottom},
                                 {fr.left, fr.bottom}, {fr.left, fr.top}}},
                               kInk, 1.5, "frame"));
    scene.items.push_back(Text((fr.left + fr.right) / 2, fr.bottom + 56, plot.frequency_title, 17,
                               TextAnchor::Middle));
    SceneText level = Text(36, (fr.top + fr.bottom) / 2, plot.level_title, 17, TextAnchor::Middle);
    level.vertical = true;
    scene.items.push_back(level);
    if (a.excursion_step) {
        SceneText exc = Text(kCanvasWidth - 20, (fr.top + fr.bottom) / 2, plot.excursion_title, 17,
                             TextAnchor::Middle);
        exc.vertical = true;
        scene.items.push_back(exc);
    }
}

// Relies on CheckPlotRequest having refused a curve number out of range. The curve's function is
// asked at the exact frequency, so the dot does not depend on where the samples fall.
void AddMarker(PlotScene& scene, const PlotRequest& plot, const PlotMarker& m) {
    const PlotAxes& a = scene.axes;
    const PlotFrame& fr = a.frame;
    if (!std::isfinite(m.frequency) || double(m.frequency) < a.from_hz || double(m.frequency) > a.to_hz) return;
    const PlotCurve& curve = plot.curves[size_t(m.curve)];
    const double x = a.X(m.frequency);
    const float v = curve.value ? curve.value(m.frequency) : NAN;
    const double y = std::isfinite(v) ? Y(a, curve.axis, v) : double(NAN);
    // A value that is not finite, or lies beyond the level range, gives no dot; the line then runs
    // the full height of the frame and the label sits near the top.
    const bool on_curve = std::isfinite(y) && y >= fr.top && y <= fr.bottom;
    const double y_top = on_curve ? y : fr.top;
    scene.items.push_back(Line({{{x, fr.bottom}, {x, y_top}}}, kMarkerLine, 1.3, "marker", {4, 4}));
    if (on_curve) {
        SceneDot dot;
        dot.at = {x, y};
        dot.radius = 5.5;
        dot.fill = curve.style.colour;
        scene.items.push_back(dot);
    }
    char hz[32];
    std::snprintf(hz, sizeof hz, "%.1f Hz", double(m.frequency));
    const std::string label = m.label.empty() ? std::string(hz) : m.label;
    const double width = TextWidth(CleanText(label), 16, true);
    // The label goes right of the line unless it would come within 6 of the frame's edge. With the
    // edge at 1156, a label 60 wide at x = 1100 would end at 1170, past 1150, so it ends at 1090
    // on the left instead.
    const bool right = x + 10 + width <= fr.right - 6;
    double ly = y_top + 26;
    // Near the frequency axis the label moves above the point: with the bottom at 724 and a dot at
    // 700, 726 is past 716, so the label goes to 688.
    if (ly > fr.bottom - 8) ly = y_top - 12;
    SceneText text = Text(right ? x + 10 : x - 10, ly, label, 16, right ? TextAnchor::Start : TextAnchor::End, true);
    text.halo = true;
    scene.items.push_back(text);
}

void AddGuide(PlotScene& scene, const PlotGuide& g) {
    const PlotAxes& a = scene.axes;
    const PlotFrame& fr = a.frame;
    if (!std::isfinite(g.value) || (g.axis == PlotAxis::Excursion && !a.excursion_step)) return;
    const double y = Y(a, g.axis, g.value);
    // Leaves out a guide beyond the scale, which can happen when the level range is given by the
    // request. Written as a negation so that a y that is not a number is left out as well.
    if (!(y >= fr.top && y <= fr.bottom)) return;
    scene.items.push_back(Line({{{fr.left, y}, {fr.right, y}}}, kMarkerLine, 1.6, "guide", {10, 6}));
    SceneText text = Text(fr.right - 8, y - 7, g.label, 15, TextAnchor::End);
    text.halo = true;
    scene.items.push_back(text);
}

void AddFrequencyMark(PlotScene& scene, const PlotFrequencyMark& m) {
    const PlotAxes& a = scene.axes;
    const PlotFrame& fr = a.frame;
    if (!std::isfinite(m.frequency) || double(m.frequency) < a.from_hz || double(m.frequency) > a.to_hz) return;
    const double x = a.X(m.frequency);
    scene.items.push_back(Line({{{x, fr.top}, {x, fr.bottom}}}, kMarkerLine, 1.3, "frequency-mark", {3, 5}));
    const double width = TextWidth(CleanText(m.label), 15, false);
    const bool right = x + 8 + width <= fr.right - 6;
    SceneText text = Text(right ? x + 8 : x - 8, fr.top + 22, m.label, 15, right ? TextAnchor::Start : TextAnchor::End);
    text.halo = true;
    scene.items.push_back(text);
}

}  // namespace

// Refuses what BuildPlotScene could not lay out: a range that does not rise, a curve without a
// function, a marker without a curve. Guides, frequency marks and marker frequencies are not
// checked, because those out of range are simply left out when drawn. Messages count curves from
// 1, the request from 0.
Result<void> CheckPlotRequest(const PlotRequest& plot) {
    const double from = plot.from_hz, to = plot.to_hz;
    if (!(std::isfinite(from) && std::isfinite(to) && IsPlotRange(from, to)))
        return Reason{"frequency range " + (std::isfinite(from) && std::isfinite(to) ? Range(from, to) + " Hz" : "not a number") +
               ": it must rise, within " + WidestPlotRangeText()};
    if (plot.level_top.has_value() != plot.level_bottom.has_value())
        return Reason{"level range: give both its top and its bottom, or neither"};
    if (plot.level_top) {
        const double top = *plot.level_top, bottom = *plot.level_bottom;
        // Finiteness is tested apart from the order, since an infinite top is above any finite
        // bottom and would pass the comparison alone.
        if (!(std::isfinite(top) && std::isfinite(bottom) && top > bottom))
            return Reason{"level range " + (std::isfinite(top) && std::isfinite(bottom) ? Range(bottom, top) + " dB" : "not a number") +
                   ": its top must be above its bottom"};
        if (!(top - bottom <= kWidestLevelSpan))
            return Reason{"level range " + Range(bottom, top) + " dB: wider than the axis can span (at most " +
                   AxisNumber(kWidestLevelSpan) + ")"};
    }
    for (size_t i = 0; i < plot.curves.size(); ++i)
        if (!plot.curves[i].value) return Reason{"curve " + std::to_string(i + 1) + " has no values"};
    for (const PlotMarker& m : plot.markers)
        if (m.curve < 0 || size_t(m.curve) >= plot.curves.size())
            return Reason{"marker at " + AxisNumber(m.frequency) + " Hz: there is no curve " + std::to_string(m.curve + 1)};
    return {};
}

namespace {

// The distance of p from the segment a-b.
double DistanceToSegment(const ScenePoint& p, const ScenePoint& a, const ScenePoint& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
    // The clamp keeps the nearest point on the segment. For a segment from (0, 0) to (10, 0), the
    // point (13, 4) gives t = 1.3, held at 1, and a distance of 5 from the end rather than 4 from
    // the endless line. Ends that coincide would divide by zero, so t is 0 and the distance is to
    // that point.
    const double t = length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Marks the points of first..last that the drawing needs, the farthest
// from the chord first (Douglas and Peucker's way), without recursion.
void MarkNeeded(const std::vector<ScenePoint>& points, double tolerance, std::vector<char>& keep) {
    std::vector<std::pair<size_t, size_t>> spans = {{0, points.size() - 1}};
    while (!spans.empty()) {
        const auto [first, last] = spans.back();
        spans.pop_back();
        double farthest = 0;
        size_t at = first;
        for (size_t i = first + 1; i < last; ++i)
            if (const double d = DistanceToSegment(points[i], points[first], points[last]); d > farthest) {
                farthest = d;
                at = i;
            }
        // A span without inner points leaves farthest at 0 and has to end here, so the tolerance
        // must not be negative. Otherwise the marked point lies strictly inside the span, both
        // halves are shorter, and the loop comes to an end.
        if (farthest <= tolerance) continue;
        keep[at] = 1;
        spans.push_back({first, at});
        spans.push_back({at, last});
    }
}

}  // namespace

// Keeps the order and always the first and last point. With a tolerance of 0.1, (0, 0), (1, 0.01),
// (2, 0), (3, 5), (4, 5) loses only its second point: (2, 0) is farthest from the whole chord and
// splits it, (1, 0.01) is 0.01 from the first half's chord, and (3, 5) is about 0.93 from the
// second's.
std::vector<ScenePoint> Thinned(const std::vector<ScenePoint>& points, double tolerance) {
    if (points.size() <= 2) return points;
    std::vector<char> keep(points.size(), 0);
    keep.front() = keep.back() = 1;
    MarkNeeded(points, tolerance, keep);
    std::vector<ScenePoint> kept;
    for (size_t i = 0; i < points.size(); ++i)
        if (keep[i]) kept.push_back(points[i]);
    return kept;
}

// Cuts the line through the samples to the band between top and bottom, one segment at a time. A
// new piece starts wherever the line enters the band or a sample is flagged as not finite. Both
// lists must have the same length and top must not exceed bottom.
std::vector<std::vector<ScenePoint>> ClipToBand(const std::vector<ScenePoint>& samples,
                                                const std::vector<bool>& finite, double top, double bottom) {
    std::vector<std::vector<ScenePoint>> pieces;
    std::vector<ScenePoint> piece;
    auto flush = [&] {
        // A lone point makes no line and is dropped.
        if (piece.size() >= 2) pieces.push_back(piece);
        piece.clear();
    };
    for (size_t i = 0; i + 1 < samples.size(); ++i) {
        if (!finite[i] || !finite[i + 1]) {
            flush();
            continue;
        }
        const ScenePoint p = samples[i], q = samples[i + 1];
        // The part of p..q within the band, as parameters t0 <= t1 of p + t (q - p).
        double t0 = 0, t1 = 1;
        const double dy = q.y - p.y;
        if (dy == 0) {
            // A level segment has no crossing to solve for, and dividing by dy would fail. Outside
            // the band, t0 = 2 exceeds t1 and so rejects it below.
            if (p.y < top || p.y > bottom) t0 = 2;
        } else {
            // Where the segment meets the two edges. From (0, 50) to (10, 150) in a band of 100 to
            // 200, ta is 0.5 and tb 1.5, so t runs from 0.5 to 1 and the part kept goes from (5,
            // 100) to (10, 150).
            double ta = (top - p.y) / dy, tb = (bottom - p.y) / dy;
            if (ta > tb) std::swap(ta, tb);
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
        }
        if (t0 > t1) {
            flush();
            continue;
        }
        auto at = [&](double t) {
            return ScenePoint{p.x + t * (q.x - p.x), std::clamp(p.y + t * dy, top, bottom)};
        };
        // Ends that are not cut are copied, not calculated, so the next segment's start equals the
        // last point exactly and the comparison below continues the piece.
        const ScenePoint a = t0 == 0 ? p : at(t0);
        const ScenePoint b = t1 == 1 ? q : at(t1);
        if (piece.empty() || piece.back().x != a.x || piece.back().y != a.y) {
            flush();
            piece.push_back(a);
        }
        piece.push_back(b);
        if (t1 < 1) flush();
    }
    flush();
    return pieces;
}

PlotScene BuildPlotScene(const PlotRequest& plot) {
    PlotScene scene;
    PlotAxes& a = scene.axes;
    a.from_hz = plot.from_hz;
    a.to_hz = plot.to_hz;
    scene.title = CleanText(plot.title);

    const std::vector<double> freqs = SampleFrequencies(a.from_hz, a.to_hz);
    std::vector<Sampled> sampled;
    // The highest value on each axis, empty while no finite one has been seen. That keeps an axis
    // without values apart from one whose highest value is zero or negative.
    std::optional<double> highest, largest;
    bool excursion = false;
    for (const PlotCurve& c : plot.curves) {
        sampled.push_back(SampleCurve(c, freqs));
        std::optional<double>& top = c.axis == PlotAxis::Level ? highest : largest;
        excursion = excursion || c.axis == PlotAxis::Excursion;
        for (size_t i = 0; i < freqs.size(); ++i)
            if (sampled.back().finite[i]) top = std::max(top.value_or(-HUGE_VAL), sampled.back().values[i]);
    }
    // Guides count towards the scales too, so a limit above every curve still falls inside the
    // frame unless the request fixes the level range.
    for (const PlotGuide& g : plot.guides) {
        if (!std::isfinite(g.value)) continue;
        std::optional<double>& top = g.axis == PlotAxis::Level ? highest : largest;
        top = std::max(top.value_or(-HUGE_VAL), double(g.value));
    }
    a.level = ChooseLevelScale(highest, plot.level_top, plot.level_bottom);
    // Comes after the level scale, because the excursion axis divides its values over the same
    // number of intervals.
    if (excursion) a.excursion_step = ChooseExcursionStep(largest, a.level.Intervals());

    // Title, subtitle and legend rows above the frame.
    scene.items.push_back(Text(kCanvasWidth / 2, 44, plot.title, 26, TextAnchor::Middle, true));
    constexpr double kSubtitleRow = 22;
    const std::vector<std::string> subtitle = SubtitleLines(plot.subtitle, kCanvasWidth - 60);
    for (size_t i = 0; i < subtitle.size(); ++i)
        scene.items.push_back(Text(kCanvasWidth / 2, 74 + double(i) * kSubtitleRow, subtitle[i], 17, TextAnchor::Middle));
    const auto rows = LegendRows(plot, kCanvasWidth - 100);
    double baseline = 110 + double(subtitle.size() - 1) * kSubtitleRow;
    std::vector<SceneItem> legend;
    for (const auto& row : rows) {
        // As in LegendRows, the negative start cancels the first spacing. Entries 154 and 204 wide
        // make 388, so the row starts at (1200 - 388) / 2 = 406 and its second entry at 590.
        double width = -kLegendSpacing;
        for (const LegendEntry& e : row) width += kLegendSpacing + e.width;
        double x = (kCanvasWidth - width) / 2;
        for (const LegendEntry& e : row) {
            const CurveStyle& st = plot.curves[e.curve].style;
            legend.push_back(Line({{{x, baseline - 6}, {x + kLegendSample, baseline - 6}}}, st.colour, st.width,
                                  "legend", st.dash));
            legend.push_back(Text(x + kLegendSample + kLegendGap, baseline, plot.curves[e.curve].label, kLegendSize));
            x += e.width + kLegendSpacing;
        }
        baseline += kLegendRow;
    }
    a.frame.left = 96;
    a.frame.right = kCanvasWidth - (excursion ? 96 : 44);
    // After the loop the baseline is one row too far, so it is taken back before 24 is added. With
    // one subtitle line the top is 100 without a legend and 134 with one row; further rows move it
    // down while the bottom stays.
    a.frame.top = rows.empty() ? baseline - 10 : baseline - kLegendRow + 24;
    a.frame.bottom = kCanvasHeight - 76;

    AddAxes(scene, plot);
    for (size_t c = 0; c < plot.curves.size(); ++c) {
        const PlotCurve& curve = plot.curves[c];
        std::vector<ScenePoint> points;
        for (size_t i = 0; i < freqs.size(); ++i)
            points.push_back({a.X(freqs[i]), sampled[c].finite[i] ? Y(a, curve.axis, sampled[c].values[i]) : 0});
        std::vector<bool> drawn(sampled[c].finite.begin(), sampled[c].finite.end());
        // A phase that wraps at 360 and goes from 179 to -179 changes by 358, more than 180. The
        // later sample is then flagged like one that is not finite, and ClipToBand breaks the
        // curve there.
        if (curve.wraps > 0)
            for (size_t i = 1; i < drawn.size(); ++i)
                if (sampled[c].finite[i] && sampled[c].finite[i - 1] &&
                    std::abs(sampled[c].values[i] - sampled[c].values[i - 1]) > double(curve.wraps) / 2)
                    drawn[i] = false;
        std::vector<std::vector<ScenePoint>> pieces = ClipToBand(points, drawn, a.frame.top, a.frame.bottom);
        // Thinning follows the clipping and takes each piece by itself, so the points where a
        // curve meets the frame's edge or a gap are ends and stay.
        for (std::vector<ScenePoint>& piece : pieces) piece = Thinned(piece, kCurveTolerance);
        SceneLine line = Line(std::move(pieces), curve.style.colour, curve.style.width, "curve", curve.style.dash);
        line.id = "curve-" + std::to_string(c + 1);
        scene.items.push_back(std::move(line));
    }
    for (const PlotGuide& g : plot.guides) AddGuide(scene, g);
    for (const PlotFrequencyMark& m : plot.frequency_marks) AddFrequencyMark(scene, m);
    scene.items.insert(scene.items.end(), legend.begin(), legend.end());
    for (const PlotMarker& m : plot.markers) AddMarker(scene, plot, m);
    return scene;
}

}  // namespace tvk
