// The graph of a fit: the measured and the fitted impedance, magnitude
// and phase, over the band fitted, with the error of each point, on one
// axis of ohms and degrees.
#pragma once
#include <ostream>
#include <string>

#include "domain/impedance_fit.h"

namespace tvk::cli {

// Writes the graph to `file` (.svg, .pdf or .png); false with a message.
bool WriteFitPlot(const ImpedanceCurve& measured, const ImpedanceFit& fit, const std::string& title,
                  const std::string& file, std::ostream& err);

}  // namespace tvk::cli
