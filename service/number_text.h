// Numbers as the command line writes and reads them: the shortest decimal
// text that reads back as the same value, and the archive's strict reading
// of a number (archive/archive_number.h) for a value typed on the command
// line.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "archive/archive_number.h"
#include "core/result.h"

namespace tvk::service {

using tvk::ArchiveNumber;
using tvk::ReadArchiveNumber;

// The shortest decimal text that reads back as the same single ("6.5",
// "0.63326", "1e-05").  A finite value only.
std::string ShortestText(float value);

// The shortest decimal text that ReadArchiveNumber turns back into the same
// four archive bytes; "0" for any zero (exponent byte 0).  Covers the two
// archive exponents below the normal singles, which a single cannot hold.
std::string ArchiveNumberText(const uint8_t mbf[kMbfSize]);

// ReadArchiveNumber for a value given on the command line, as a single.
Result<float> ReadSingle(std::string_view text);

}  // namespace tvk::service
