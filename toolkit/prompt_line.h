// Row 25: hints, questions, waits and the yes/no confirmation.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/field_editor.h"

namespace tvk {

// The hint shown while a form is filled in (arrows are codes 24 and 25).
inline const std::string kFieldHint = std::string(" <") + char(24) + "> campo precedente    <" + char(25) +
                                      "> campo successivo ";
inline constexpr std::string_view kEscHint = " <ESC> per uscire ";

// Clears row 25 and writes the message from column 4; with reverse 1 (or an
// empty message) nothing is asked and nothing is returned, otherwise a field
// of kind and width opens after the message and its answer is returned
// ("S" and "N" become "s" and "n").
std::optional<EditResult> PromptLine(Platform& p, std::string_view message, int reverse, int kind, int width);

inline void ClearPromptLine(Platform& p) { PromptLine(p, "", 0, 0, 0); }
inline void ShowHint(Platform& p, std::string_view message) { PromptLine(p, message, 1, 0, 0); }
// A message that waits for Enter; returns the exit code.
int WaitForEnter(Platform& p, std::string_view message);
// Asks until the answer is "s" (true) or "n" (false).
bool ConfirmPrompt(Platform& p, std::string_view message);

}  // namespace tvk
