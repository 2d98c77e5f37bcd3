// A design's failure on the command's standard error, in English.
#pragma once
#include <ostream>
#include <string>
#include <string_view>

#include "service/service_error.h"

namespace tvk::cli {

// As the command has always told it: bad inputs after "tarvek: ",
// refusals after "tarvek closed: " (the command's name), a free code
// naming the archive.
void TellFault(std::ostream& err, std::string_view command, const std::string& archive,
               const service::ServiceError& e);

}  // namespace tvk::cli
