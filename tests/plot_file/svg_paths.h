// The curves of a plot's SVG document and the points of their paths.
#pragma once
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "plot_file/plot_scene.h"
#include "tests/plot_file/xml_check.h"

namespace tvk {

// The path elements of one class ("curve", "guide", "frequency-mark"), in
// document order.
inline std::vector<xml::Element> PathsOfClass(const xml::Document& doc, const std::string& kind) {
    std::vector<xml::Element> paths;
    for (const xml::Element& e : doc.elements)
        if (e.name == "path" && e.attributes.count("class") && e.attributes.at("class") == kind) paths.push_back(e);
    return paths;
}

inline std::vector<xml::Element> Curves(const xml::Document& doc) { return PathsOfClass(doc, "curve"); }

// The texts of the document, in order.
inline std::vector<std::string> Texts(const xml::Document& doc) {
    std::vector<std::string> texts;
    for (const xml::Element& e : doc.elements)
        if (e.name == "text") texts.push_back(e.text);
    return texts;
}

// The pieces of an SVG path's "M x y L x y ..." data.
inline std::vector<std::vector<ScenePoint>> PathPieces(const std::string& d) {
    std::vector<std::vector<ScenePoint>> pieces;
    std::istringstream in(d);
    std::string op;
    double x, y;
    while (in >> op >> x >> y) {
        if (op == "M") pieces.emplace_back();
        pieces.back().push_back({x, y});
    }
    return pieces;
}

// The y of a path at x, between the two points around it; NAN where the
// path does not pass.
inline double PathY(const std::vector<std::vector<ScenePoint>>& pieces, double x) {
    for (const auto& piece : pieces)
        for (size_t i = 0; i + 1 < piece.size(); ++i)
            if (piece[i].x <= x && x <= piece[i + 1].x) {
                const double t = (x - piece[i].x) / (piece[i + 1].x - piece[i].x);
                return piece[i].y + t * (piece[i + 1].y - piece[i].y);
            }
    return NAN;
}

}  // namespace tvk
