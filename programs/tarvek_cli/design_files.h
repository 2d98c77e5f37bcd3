// The files a design command writes and reads at the user's word: the
// curves of --curves and the inputs of --save, whose bytes the service
// makes, written whole; and the designs tarvek plot reads back.
#pragma once
#include <ostream>
#include <string>

#include "service/saved_design.h"

namespace tvk::cli {

// Writes `bytes` to `path` whole; false with a message naming the file.
bool WriteDesignFile(const std::string& path, const std::string& bytes, std::ostream& err);

// Reads a file that --save wrote; false with a message naming it.
bool ReadSavedDesign(const std::string& path, service::SavedDesign& d, std::ostream& err);

}  // namespace tvk::cli
