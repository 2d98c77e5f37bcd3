/*
 * Builds the whole SVG document in one string, item by item in scene order, so that later elements
 * paint over earlier ones. Each item type has its own Write overload, and all of them append to
 * the same string. Numbers pass through Num and texts through Escaped, but a line's kind and id
 * are written as they stand and must remain plain names.
 */
#include "plot_file/svg_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tvk {

namespace {

// Works byte by byte; the bytes of a multi-byte UTF-8 character never equal one of these four, so
// they pass unchanged.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// Two decimals, as 96.00; a value that is not finite becomes 0.00, since "nan" or "inf" would
// spoil the attribute.
std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", std::isfinite(v) ? v : 0.0);
    return buf;
}

std::string Colour(const PlotColour& c) {
    // Limits to 0..1 before scaling, so each channel fits two hex digits: 0.12 * 255 = 30.6 rounds
    // to 31, written 1f.
    auto byte = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

void Write(std::string& out, const SceneLine& line) {
    std::string d;
    for (const auto& piece : line.pieces) {
        if (piece.size() < 2) continue;
        for (size_t i = 0; i < piece.size(); ++i) {
            if (!d.empty()) d += ' ';
            // Every piece opens with its own M, which lifts the pen and leaves the gap between
            // pieces undrawn.
            d += i == 0 ? "M " : "L ";
            d += Num(piece[i].x) + " " + Num(piece[i].y);
        }
    }
    if (d.empty()) d = "M 0 0";  // a curve wholly outside the frame keeps its element
    out += "<path class=\"" + line.kind + "\"";
    if (!line.id.empty()) out += " id=\"" + line.id + "\"";
    out += " d=\"" + d + "\" fill=\"none\" stroke=\"" + Colour(line.colour) + "\" stroke-width=\"" +
           Num(line.width) + "\"";
    // Without the attribute the stroke is solid.
    if (!line.dash.empty()) {
        out += " stroke-dasharray=\"";
        for (size_t i = 0; i < line.dash.size(); ++i) {
            if (i) out += ' ';
            out += Num(line.dash[i]);
        }
        out += "\"";
    }
    out += "/>\n";
}

void Write(std::string& out, const SceneText& text) {
    if (text.text.empty()) return;
    // Indexed by the value of TextAnchor, so the order must follow that enum.
    static const char* kAnchors[] = {"start", "middle", "end"};
    // Blanks kept as written: a title separates its code from its model
    // with two.
    out += "<text xml:space=\"preserve\" x=\"" + Num(text.x) + "\" y=\"" + Num(text.y) + "\" font-size=\"" + Num(text.size) +
           "\" text-anchor=\"" + kAnchors[int(text.anchor)] + "\" fill=\"" + Colour(text.colour) + "\"";
    if (text.bold) out += " font-weight=\"bold\"";
    // paint-order puts the white stroke beneath the fill; half its width, 2.5 units, shows around
    // the letters.
    if (text.halo) out += " stroke=\"#ffffff\" stroke-width=\"5\" paint-order=\"stroke\"";
    if (text.vertical) {
        // Turns the text about its own anchor point, so x and y mean the same as for a level text.
        out += " transform=\"rotate(-90 ";
        out += Num(text.x) + " " + Num(text.y) + ")\"";
    }
    out += '>';
    out += Escaped(text.text) + "</text>\n";
}

void Write(std::string& out, const SceneDot& dot) {
    out += "<circle class=\"marker\" cx=\"" + Num(dot.at.x) + "\" cy=\"" + Num(dot.at.y) + "\" r=\"" +
           Num(dot.radius) + "\" fill=\"" + Colour(dot.fill) + "\" stroke=\"#000000\" stroke-width=\"1.2\"/>\n";
}

}  // namespace

std::string SvgDocument(const PlotScene& scene) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // The viewBox equals the size, so scene coordinates are written without scaling.
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(kCanvasWidth) + "\" height=\"" +
           Num(kCanvasHeight) + "\" viewBox=\"0 0 " + Num(kCanvasWidth) + " " + Num(kCanvasHeight) +
           "\" font-family=\"DejaVu Sans, Verdana, sans-serif\" stroke-linejoin=\"round\">\n";
    out += "<title>" + Escaped(scene.title) + "</title>\n";
    out += "<rect width=\"" + Num(kCanvasWidth) + "\" height=\"" + Num(kCanvasHeight) + "\" fill=\"#ffffff\"/>\n";
    // The item's type picks the overload; a type added to SceneItem needs a Write here to compile.
    for (const SceneItem& item : scene.items) std::visit([&out](const auto& it) { Write(out, it); }, item);
    out += "</svg>\n";
    return out;
}

}  // namespace tvk
