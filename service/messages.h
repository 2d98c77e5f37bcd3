// Messages of the command line: English, on standard error, with every
// control character of a name or a text escaped; and the reading of the
// files the command is given, each within what such a file can hold.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "core/result.h"
#include "platform/devices/message_text.h"
#include "service/input_rows.h"

namespace tvk::service {

// A file name or a text as a message shows it.
inline std::string Shown(std::string_view text) { return EscapeControls(text); }

// "FILE: reason" for a failure the system reports by its errno.
std::string SystemError(const std::string& path, int err);

// A size as a limit is told: "64 KiB", "4 MiB", "100 bytes" (the largest
// unit that gives a whole number).
std::string SizeText(size_t bytes);

// "FILE:LINE: FIELD: reason" (the field left out when there is none),
// with its line end.
std::string ReportLine(const std::string& file, const InputError& e);

// The most an input file may hold, and what the refusal calls it.
struct InputLimit {
    size_t bytes;
    const char* what;  // "an import file of 999 drivers"
};

// An import file: at most 999 drivers, each a code, a model of 20
// characters and some twenty values, which even written at length, quoted
// or as JSON with its keys and blanks, come to less than 4 KiB a driver.
// The workbench takes no request body beyond it either, the largest it
// reads being an uploaded import file.
inline constexpr size_t kImportFileBytes = size_t(4) << 20;
inline constexpr InputLimit kImportFileLimit{kImportFileBytes, "an import file of 999 drivers"};

// "FILE: more than 4 MiB, more than an import file of 999 drivers holds;
// nothing done".
std::string TooLargeText(const std::string& path, const InputLimit& limit);

// The whole content of a file of at most `limit.bytes` bytes, or the
// reason naming it (escaped, without a line end) when it cannot be read or
// holds more, for the caller to tell.  A file that is not a regular one (a
// pipe, a device) is read up to the limit and no further.
Result<std::string> ReadInputFile(const std::string& path, const InputLimit& limit);

}  // namespace tvk::service
