// Impedance curves as the sound-card measurement programs save them: a
// text file of one point a line, the frequency (Hz), the magnitude (ohm)
// and the phase (degrees).
//
//   * measured 2024-05-02, 1/48 octave     comment lines (*, ; or #) anywhere
//   "Freq"  "Ohm"  "Deg"                    header lines before the first point
//   10.000  6.912  8.71                     separated by blanks or tabs,
//   10,146;6,934;8,88                       semicolons (decimal commas allowed)
//   10.29,6.957,9.05                        or commas
//
// The separator is told by the first point and holds for the whole file;
// a comma is a decimal comma unless it separates.  Frequencies increase.
#pragma once
#include <string_view>

#include "core/result.h"
#include "domain/impedance_fit.h"

namespace tvk {

// The curve a file's text holds; a reason with its line number when a line
// after the first point is neither a point nor a comment, a magnitude is 0
// or below, a frequency does not rise above the one before, or the curve
// has fewer than kFewestCurvePoints points between kResonanceSearchFromHz
// and kResonanceSearchToHz (then the line is 0).
Result<ImpedanceCurve> ReadImpedanceText(std::string_view text);

}  // namespace tvk
