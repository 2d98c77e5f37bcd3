// JSON whose numbers are written as the text the caller gives: the shortest
// decimal text of a single, or of an archive number below the singles'
// range, which no JSON value type holds (nlohmann-json keeps a number as a
// double and writes a single's 0.63326 as 0.6332600116729736).  Strings
// are escaped by nlohmann-json.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tvk::service {

// A JSON string literal of UTF-8 text.
std::string JsonString(std::string_view utf8);

// One object, members in the order they are added.
class JsonObject {
public:
    // A member whose value is already JSON text (a number, a literal, an
    // object or an array).
    JsonObject& Raw(std::string_view key, std::string value);
    JsonObject& Text(std::string_view key, std::string_view utf8) { return Raw(key, JsonString(utf8)); }
    JsonObject& Number(std::string_view key, float value);  // null when not finite
    JsonObject& Integer(std::string_view key, long value) { return Raw(key, std::to_string(value)); }
    // {"k": v, ...} on one line.
    std::string str() const;

private:
    std::vector<std::pair<std::string, std::string>> members_;
};

// [ ... ] with one element a line.
std::string JsonArray(const std::vector<std::string>& elements);

}  // namespace tvk::service
