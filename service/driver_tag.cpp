/*
 * Builds and splits the quoted tag that shows whether a driver changed since it was loaded.
 */
#include "service/driver_tag.h"

#include "service/hex_text.h"

namespace tvk::service {

std::string RecordTag(const std::string& record) {
    std::string tag = "\"";
    tag += HexText(record);
    tag += '"';
    return tag;
}

std::string RatedTagPart(const RatedData& data, int code) {
    const auto it = data.find(code);
    if (it == data.end()) return "";
    // Encoded as data holding this one entry, so changes to other drivers leave the tag alone.
    return HexText(RatedDataText(RatedData{{code, it->second}}));
}

std::string DriverTag(const std::string& record_tag, const RatedData& data, int code) {
    const std::string part = RatedTagPart(data, code);
    if (part.empty() || record_tag.size() < 2) return record_tag;
    return record_tag.substr(0, record_tag.size() - 1) + "." + part + "\"";
}

TagParts SplitDriverTag(const std::string& tag) {
    const size_t dot = tag.find('.');
    if (dot == std::string::npos || tag.size() < dot + 2 || tag.back() != '"') return {tag, ""};
    // For 41.58 in quotes the dot is at 3 and the size is 7, giving 41 in quotes and a bare 58.
    return {tag.substr(0, dot) + "\"", tag.substr(dot + 1, tag.size() - dot - 2)};
}

}  // namespace tvk::service
