// What the band-pass and the passive-radiator boxes answer in memory
// beyond their designs' own faults: a failure the command only tells in
// words (a range's), as a fault.
#pragma once
#include <string>

#include "service/service_error.h"

namespace tvk::cli {

// The fault of a run that ended with `status` (2 bad usage, else refused)
// and told `told` on its standard error: its last line without the
// command's name, the input it names ("--vr: ...") kept in the words.
service::ServiceError ModelRunFault(int status, const std::string& told);

}  // namespace tvk::cli
