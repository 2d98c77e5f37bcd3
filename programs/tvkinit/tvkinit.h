// The archive initializer: asks how many records to allocate and writes
// that many empty records from record 1 on.
#pragma once
#include <optional>
#include <string_view>

#include "platform/platform.h"

namespace tvk {

// The exit status when the user leaves at the question (Esc, Ctrl-C or
// Ctrl-D) and nothing is written.
constexpr int kLeft = 1;

// Runs the initializer on the platform's archive path.  Returns 0 when the
// records are written, kLeft when the user left at the question; a file that cannot be opened or written ends it with
// a message on the screen naming the path and the failure, and a thrown
// std::runtime_error carrying the same message.
int RunTvkinit(Platform& p);

// The typed answer as a single-precision number: blanks ignored, an optional
// sign, digits with at most one point, an optional exponent.  Anything else
// (no digits, stray characters) is not a number.
std::optional<float> ParseRecordCount(std::string_view text);

}  // namespace tvk
