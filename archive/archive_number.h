// A number typed for the archive, read as its records can hold it: the
// strict decimal grammar, and the range of the record's four-byte numbers
// (magnitude from 2.938736e-39 to 1.7014117e+38, or 0).  Every value that
// comes from outside, a row of an import file or an entry of the rated-data
// side file, is read by this one reading.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "archive/mbf.h"
#include "core/result.h"

namespace tvk {

// A number's four archive bytes.
using ArchiveNumber = std::array<uint8_t, kMbfSize>;

// Reads a number (blanks around it allowed; an optional sign, digits with
// at most one point, an optional exponent) into its archive bytes, rounded
// to the archive's 24-bit mantissa as a single would be.  The reason says
// what the text is when it is not a number, is not finite, or lies beyond
// the archive's number range ("not a number", "too large ...").
Result<ArchiveNumber> ReadArchiveNumber(std::string_view text);

}  // namespace tvk
