// Text for a message on standard error: a value that came from outside
// (TERM, a path, a program name, a model name, a line of an import file)
// may hold control characters or bytes that are not UTF-8, which are shown
// escaped ("\x1b") so that they never act on the terminal.
#pragma once
#include <string>
#include <string_view>

namespace tvk {

// The bytes 0 to 31 and 127, the C1 controls (U+0080 to U+009F) in their
// UTF-8 form, and every byte that is not part of a UTF-8 character, as
// "\xNN"; every other character as it is.
std::string EscapeControls(std::string_view text);

}  // namespace tvk
