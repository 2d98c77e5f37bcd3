// The line a first run prints before the suite takes the screen: where the
// archive, the printouts and the graphs go.
#pragma once
#include <string>

#include "platform/settings.h"

namespace tvk {

// `folder` is the absolute folder the programs run in, for relative paths.
std::string OutputPlacesLine(const Settings& s, const std::string& folder);

}  // namespace tvk
