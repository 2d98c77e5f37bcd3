// A driver's model name between the archive's 20 code-page-437 characters
// and the UTF-8 text of files and terminals.
#pragma once
#include <string>
#include <string_view>

#include "core/result.h"

namespace tvk::service {

// The stored model as UTF-8, without the blanks and NULs that fill it out.
std::string ModelToUtf8(std::string_view cp437);

// The code-page-437 bytes of a UTF-8 model name (at most 20 characters).
// The reason for text that is not UTF-8, a character the code page lacks,
// a control character, or a name longer than 20 characters.
Result<std::string> ModelFromUtf8(std::string_view utf8);

}  // namespace tvk::service
