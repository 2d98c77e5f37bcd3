// What the design commands share: the driver read from the archive by its
// code, and the numbers given as options.
#pragma once
#include <ostream>
#include <string>

#include "domain/driver.h"

namespace tvk::cli {

struct StoredDriver {
    DriverRecord record;
    std::string model;  // UTF-8, without the blanks that fill it out
};

// The used record `code` of the archive; false with a message.
// A lock that another program holds is waited for `wait_ms`.
bool ReadStoredDriver(const std::string& archive, int wait_ms, int code, StoredDriver& d, std::ostream& err);

// A number option's value as a single; false with a message naming it.
bool ReadOption(const char* option, const std::string& text, float& value, std::ostream& err);

}  // namespace tvk::cli
