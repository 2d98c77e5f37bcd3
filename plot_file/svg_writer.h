// A laid-out plot as an SVG document: texts as text in DejaVu Sans, one
// path element per line item, the curves marked class="curve" with ids.
#pragma once
#include <string>

#include "plot_file/plot_scene.h"

namespace tvk {

std::string SvgDocument(const PlotScene& scene);

}  // namespace tvk
