// Messages of the command line: English, on standard error, with every
// control character of a name or a text escaped.
#pragma once
#include <ostream>
#include <string>

#include "programs/tarvek_cli/input_rows.h"

namespace tvk::cli {

// A file name or a text as a message shows it.
std::string Shown(const std::string& text);

// "FILE: reason" for a failure the system reports by its errno.
std::string SystemError(const std::string& path, int err);

// "FILE:LINE: FIELD: reason" (the field left out when there is none).
void Report(std::ostream& err, const std::string& file, const InputError& e);

// The whole content of a file; false with a message naming it.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::ostream& err);

}  // namespace tvk::cli
