// Numbers as the command line writes and reads them: the shortest decimal
// text that reads back as the same value, and the strict reading of a
// number typed in a file, with the archive's number range.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "archive/mbf.h"
#include "core/result.h"

namespace tvk::cli {

// A number's four archive bytes.
using ArchiveNumber = std::array<uint8_t, kMbfSize>;

// The shortest decimal text that reads back as the same single ("6.5",
// "0.63326", "1e-05").  A finite value only.
std::string ShortestText(float value);

// The shortest decimal text that ReadArchiveNumber turns back into the same
// four archive bytes; "0" for any zero (exponent byte 0).  Covers the two
// archive exponents below the normal singles, which a single cannot hold.
std::string ArchiveNumberText(const uint8_t mbf[kMbfSize]);

// Reads a number (blanks around it allowed; an optional sign, digits with
// at most one point, an optional exponent) into its archive bytes, rounded
// to the archive's 24-bit mantissa as a single would be.  The reason says
// what the text is when it is not a number, is not finite, or lies beyond
// the archive's number range ("not a number", "too large ...").
Result<ArchiveNumber> ReadArchiveNumber(std::string_view text);

// The same reading for a value given on the command line, as a single.
Result<float> ReadSingle(std::string_view text);

}  // namespace tvk::cli
