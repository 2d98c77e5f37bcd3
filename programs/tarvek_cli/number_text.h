// Numbers as the command line writes and reads them: the shortest decimal
// text that reads back as the same value, and the strict reading of a
// number typed in a file, with the archive's number range.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "archive/mbf.h"

namespace tvk::cli {

// The shortest decimal text that reads back as the same single ("6.5",
// "0.63326", "1e-05").  A finite value only.
std::string ShortestText(float value);

// The shortest decimal text that ReadArchiveNumber turns back into the same
// four archive bytes; "0" for any zero (exponent byte 0).  Covers the two
// archive exponents below the normal singles, which a single cannot hold.
std::string ArchiveNumberText(const uint8_t mbf[kMbfSize]);

// Reads a number (blanks around it allowed; an optional sign, digits with
// at most one point, an optional exponent) into its archive bytes, rounded
// to the archive's 24-bit mantissa as a single would be.  False with a
// reason when the text is not a number, is not finite, or lies beyond the
// archive's number range.
bool ReadArchiveNumber(std::string_view text, uint8_t mbf[kMbfSize], std::string& reason);

// The same reading for a value given on the command line, as a single.
bool ReadSingle(std::string_view text, float& value, std::string& reason);

}  // namespace tvk::cli
