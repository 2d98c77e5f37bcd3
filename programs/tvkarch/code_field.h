// The code field at row 4, column 37 of the entry forms and the delete
// screen.
#pragma once
#include <string_view>

#include "programs/tvkarch/arch_state.h"
#include "toolkit/field_editor.h"

namespace tvk {

inline constexpr std::string_view kCodeExists = " codice esistente - premi <RETURN> ";
inline constexpr std::string_view kCodeMissing = " codice inesistente - premi <RETURN> ";

// Edits the code from the current code until it is not 0 (0 beeps) and
// makes it the current code.  False when the user leaves with Esc.
bool EditCode(Arch& a);

}  // namespace tvk
