// What the reading commands say on standard error about the rated data
// beside the archive: a side file they could not read, entries that are
// not sound, and entries that were written for a driver no longer stored
// under their code.
#pragma once
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "archive/rated_data.h"

namespace tvk::service {

// True, with a message, when the side file is there but could not be read
// or is not one.
bool ReportUnreadRated(const std::string& archive_path, const RatedDataLoad& rated, std::ostream& err);

// One line for each entry of the side file left out as not sound (only
// those of `code` when it is not 0), naming the file, the entry and why,
// and ending in what becomes of it (`fate`: "ignored"); each line after
// `prefix`.
void ReportIgnoredRated(const std::string& archive_path, const RatedDataLoad& rated, std::ostream& err,
                        int code = 0, const char* fate = "ignored", const char* prefix = "");

// One line for each code whose entry was written for another model.
void ReportStaleRated(const std::string& archive_path, const std::vector<std::pair<long, std::string>>& stale,
                      std::ostream& err);

}  // namespace tvk::service
