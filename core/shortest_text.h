// A number as the suite writes it wherever a person reads it back or a
// program reads it again: the shortest decimal text that reads back as the
// same value ("6.5", "100", "0.1"), of a single or of a double.
#pragma once
#include <charconv>
#include <string>

namespace tvk {

[[nodiscard]] inline std::string ShortestText(float v) {
    char buf[32];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

[[nodiscard]] inline std::string ShortestText(double v) {
    char buf[32];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

}  // namespace tvk
