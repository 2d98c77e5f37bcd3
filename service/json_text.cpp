/*
 * Builds JSON by joining strings: a member is kept as an escaped key and a value that is already
 * JSON text, and str() and JsonArray add only the punctuation between them.
 */
#include "service/json_text.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "service/number_text.h"

namespace tvk::service {

std::string JsonString(std::string_view utf8) {
    // The replace handler puts U+FFFD where bytes are not UTF-8; the default one would throw.
    return nlohmann::json(std::string(utf8)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

JsonObject& JsonObject::Raw(std::string_view key, std::string value) {
    members_.emplace_back(JsonString(key), std::move(value));
    return *this;
}

JsonObject& JsonObject::Number(std::string_view key, float value) {
    // JSON has no literal for infinity or NaN.
    return Raw(key, std::isfinite(value) ? ShortestText(value) : "null");
}

std::string JsonObject::str() const {
    std::string out = "{";
    for (size_t i = 0; i < members_.size(); ++i) {
        if (i) out += ", ";
        out += members_[i].first + ": " + members_[i].second;
    }
    return out + "}";
}

std::string JsonArray(const std::vector<std::string>& elements) {
    if (elements.empty()) return "[]\n";
    std::string out = "[\n";
    for (size_t i = 0; i < elements.size(); ++i) out += "  " + elements[i] + (i + 1 < elements.size() ? ",\n" : "\n");
    return out + "]\n";
}

}  // namespace tvk::service
