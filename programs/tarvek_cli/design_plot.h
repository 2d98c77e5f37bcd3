// The --plot of the design commands: the suite's graphs of a design as an
// SVG, PDF or PNG file, with the frequency range asked for.
#pragma once
#include <ostream>
#include <string>

#include "domain/closed_box.h"
#include "plot_file/plot_file.h"
#include "programs/tarvek_cli/design_driver.h"
#include "design/reflex_procedure.h"

namespace tvk::cli {

struct PlotRange {
    float from = 10, to = 1000;  // Hz
};

// The range of --from and --to: 1 Hz <= from < to <= 100 kHz.  False with a
// message for a bad range or a file that is not .svg, .pdf or .png (bad
// usage).
bool ReadPlotRequest(const std::string& file, const std::string& from, const std::string& to, PlotRange& range,
                     std::ostream& err);

// TVKCLOSE's graph: the responses without and with absorbent (levels in
// dB SPL), the -3 dB point of the first marked, the second's in its legend.
PlotRequest ClosedBoxPlot(const PlotRange& range, int code, const StoredDriver& stored, const ClosedBox& b);

// TVKREFLX's graph of four curves: the reflex response and cone excursion
// (mm) and those of the closed box of the same volume; F3 (or, for a box
// set by hand, the -3 dB point) marked on the reflex response.  A Failure
// when the curves cannot be set up.
PlotRequest ReflexBoxPlot(const PlotRange& range, int code, const StoredDriver& stored, const Driver& d,
                          const ReflexInputs& in, const ReflexResult& r);

// Writes a plot; false with a message naming the file.
bool WriteDesignPlot(const PlotRequest& plot, const std::string& file, std::ostream& err);

}  // namespace tvk::cli
