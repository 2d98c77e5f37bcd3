// What the command line shares of the design layer's answers: a failure
// number in words.
#pragma once
#include <string>

#include "design/refusal.h"

namespace tvk::cli {

// A failure number in words, as every command reports it.
inline std::string FailureText(int number) { return FailureReason(number); }

}  // namespace tvk::cli
