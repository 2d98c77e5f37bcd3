// Texts a user gives the suite (a command's option, a page's input) hold
// no control characters (below 32, and 127): no value of the suite has
// one, a NUL would end the text early wherever it is handed on, and the
// others would hide in what the messages show.
#pragma once
#include <string>
#include <string_view>

namespace tvk::service {

// Where the first control character of `text` is, or npos.
[[nodiscard]] size_t ControlCharacterAt(std::string_view text);

// "NAME: control character U+0000 in the text; no input takes one", or ""
// when `text` holds none.
[[nodiscard]] std::string ControlCharacterRefusal(std::string_view name, std::string_view text);

}  // namespace tvk::service
