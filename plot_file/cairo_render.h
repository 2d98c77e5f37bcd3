// Draws a laid-out plot with cairo (PNG and PDF), texts in DejaVu Sans.
#pragma once
#include <cairo.h>

#include <string>

#include "plot_file/plot_scene.h"

namespace tvk {

// Every item of the scene, in order, on a canvas of 1200 x 800 units at
// the context's current scale, over a white background.
void DrawScene(cairo_t* cr, const PlotScene& scene);

// The advance width of `text` in canvas units at font size `size`.
double TextWidth(const std::string& text, double size, bool bold);

}  // namespace tvk
