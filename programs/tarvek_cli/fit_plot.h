// The graph of a fit: the measured and the fitted impedance, magnitude
// and phase, over the band fitted, with the error of each point, on one
// axis of ohms and degrees.
#pragma once
#include <ostream>
#include <string>

#include "domain/impedance_fit.h"
#include "plot_file/plot_file.h"
#include "service/service_error.h"

namespace tvk::cli {

// The graph as a document of `format` in memory; Storage when it cannot
// be drawn (out of memory).
service::ServiceResult<std::string> FitPlotDocument(const ImpedanceCurve& measured, const ImpedanceFit& fit,
                                                    const std::string& title, PlotFormat format);

// Writes the graph to `file` (.svg, .pdf or .png); false with a message.
bool WriteFitPlot(const ImpedanceCurve& measured, const ImpedanceFit& fit, const std::string& title,
                  const std::string& file, std::ostream& err);

}  // namespace tvk::cli
