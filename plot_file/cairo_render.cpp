/*
 * Renders a plot scene on a cairo context. DrawScene paints the canvas white, then draws the items
 * in order, later ones over earlier ones, with std::visit picking the Draw overload. Colour, line
 * width and dash persist in the context, so each Draw sets those it uses. TextWidth measures
 * through the same SelectFont as drawn text, so the two agree on the font.
 */
#include "plot_file/cairo_render.h"

#include <cmath>

#include "platform/cairo/cairo_handles.h"

namespace tvk {

namespace {

constexpr const char* kFontFamily = "DejaVu Sans";

void SelectFont(cairo_t* cr, double size, bool bold) {
    cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

void SetColour(cairo_t* cr, const PlotColour& c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

void Draw(cairo_t* cr, const SceneLine& line) {
    cairo_new_path(cr);
    for (const auto& piece : line.pieces) {
        // A single point has no segment to stroke. The other pieces become separate subpaths of
        // one stroke, leaving the gaps between them open.
        if (piece.size() < 2) continue;
        cairo_move_to(cr, piece[0].x, piece[0].y);
        for (size_t i = 1; i < piece.size(); ++i) cairo_line_to(cr, piece[i].x, piece[i].y);
    }
    SetColour(cr, line.colour);
    cairo_set_line_width(cr, line.width);
    // An empty dash list gives a solid line and also clears the dash of the item before.
    cairo_set_dash(cr, line.dash.data(), int(line.dash.size()), 0);
    cairo_stroke(cr);
}

void Draw(cairo_t* cr, const SceneText& text) {
    SelectFont(cr, text.size, text.bold);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.text.c_str(), &ext);
    const double shift = text.anchor == TextAnchor::Start ? 0
                         : text.anchor == TextAnchor::Middle ? ext.x_advance / 2
                                                              : ext.x_advance;
    cairo_save(cr);
    // With the origin moved to the anchor and then turned, `shift` runs along the baseline for
    // vertical text too: an advance of 80 anchored in the middle starts at -40.
    cairo_translate(cr, text.x, text.y);
    if (text.vertical) cairo_rotate(cr, -M_PI / 2);
    cairo_move_to(cr, -shift, 0);
    if (text.halo) {
        cairo_text_path(cr, text.text.c_str());
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, 5);
        cairo_set_dash(cr, nullptr, 0, 0);
        cairo_stroke(cr);
        // The halo's stroke used up the path and its current point, so the start is set again
        // before the text goes on top.
        cairo_move_to(cr, -shift, 0);
    }
    SetColour(cr, text.colour);
    cairo_show_text(cr, text.text.c_str());
    cairo_restore(cr);
}

void Draw(cairo_t* cr, const SceneDot& dot) {
    cairo_new_path(cr);
    cairo_arc(cr, dot.at.x, dot.at.y, dot.radius, 0, 2 * M_PI);
    SetColour(cr, dot.fill);
    // Keeps the circle's path, which the outline below strokes.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1.2);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_stroke(cr);
}

}  // namespace

void DrawScene(cairo_t* cr, const PlotScene& scene) {
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, kCanvasWidth, kCanvasHeight);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const SceneItem& item : scene.items) std::visit([cr](const auto& it) { Draw(cr, it); }, item);
    cairo_restore(cr);
}

double TextWidth(const std::string& text, double size, bool bold) {
    // One pixel is enough, as the text is only measured and never drawn.
    const CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1));
    const CairoContext cr(cairo_create(surface.get()));
    SelectFont(cr.get(), size, bold);
    cairo_text_extents_t ext;
    cairo_text_extents(cr.get(), text.c_str(), &ext);
    return std::isfinite(ext.x_advance) ? ext.x_advance : 0;
}

}  // namespace tvk
