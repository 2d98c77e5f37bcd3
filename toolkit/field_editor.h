// The one-line editor through which all keyboard input passes.
#pragma once
#include <string>

#include "platform/platform.h"

namespace tvk {

enum FieldKind { kText = 0, kInteger = 1, kDecimal = 2 };
enum ExitCode { kExitEnter = 0, kExitUp = 1, kExitDown = 2, kExitEsc = 9 };

struct EditResult {
    std::string text;
    int exit = kExitEnter;
};

// Edits `text` at row, column in a field of `width` characters of `kind`
// and returns the edited text with the code of the key that ended it.
EditResult EditField(Platform& p, int row, int column, int width, int kind, std::string text);

}  // namespace tvk
