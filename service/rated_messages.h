// What the readings of the archive tell about the rated data beside it: a
// side file that could not be read, entries that are not sound, and
// entries that were written for a driver no longer stored under their
// code.  Each text is whole lines, each with its line end; "" when there
// is nothing to tell.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "archive/rated_data.h"

namespace tvk::service {

// The line for a side file that is there but could not be read or is not
// one.
std::string UnreadRatedText(const std::string& archive_path, const RatedDataLoad& rated);

// One line for each entry of the side file left out as not sound (only
// those of `code` when it is not 0), naming the file, the entry and why,
// and ending in what becomes of it (`fate`: "ignored"); each line after
// `prefix`.
std::string IgnoredRatedText(const std::string& archive_path, const RatedDataLoad& rated, int code = 0,
                             const char* fate = "ignored", const char* prefix = "");

// One line for each code whose entry was written for another model.
std::string StaleRatedText(const std::string& archive_path, const std::vector<std::pair<long, std::string>>& stale);

}  // namespace tvk::service
