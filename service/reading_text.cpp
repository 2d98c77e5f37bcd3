/*
 * Rewrites the JSON text of design values for a listing, cutting each number by the rule that
 * belongs to the value's name. ReadingText tries the text as one number, then as a bracketed list,
 * and hands back unchanged whatever it cannot read as either. ForReading applies it to a whole
 * result set.
 */
#include "service/reading_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace tvk::service {

namespace {


std::string Cut(double v, const ReadingRule& rule) { return service::CutForReading(v, rule); }

// Succeeds only when the whole text is one number. from_chars does not skip blanks, hence the
// trimming, and it ignores the locale.
bool ReadDouble(std::string_view text, double& v) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return !text.empty() && ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

std::string ReadingText(std::string_view name, const std::string& json) {
    const ReadingRule& rule = service::ReadingRuleOf(name);
    double v = 0;
    if (ReadDouble(json, v)) return Cut(v, rule);
    if (json.size() < 2 || json.front() != '[' || json.back() != ']') return json;
    // A list: the numbers between its brackets, a point [f, ohm] as
    // "f Hz: ohm ohm", several points "; " apart, a box's sides " x ".
    std::vector<double> numbers;
    // Two opening brackets mark a list of points whatever the name.
    const bool points = json.size() > 2 && json[1] == '[';
    size_t i = 0;
    // Brackets, commas and blanks all separate, so nesting is flattened. `end` is always found,
    // because the text ends in "]".
    while (i < json.size()) {
        const size_t begin = json.find_first_not_of("[], ", i);
        if (begin == std::string::npos) break;
        const size_t end = json.find_first_of("[], ", begin);
        // One item that is not a number leaves the whole text as it was.
        if (!ReadDouble(std::string_view(json).substr(begin, end - begin), v)) return json;
        numbers.push_back(v);
        i = end;
    }
    const bool point = name == "Z_MIN" || name == "Z_PEAKS" || points;
    // Points take numbers in pairs; an odd count would make the loop below read past the end.
    if (point && numbers.size() % 2) return json;
    if (numbers.empty()) return point ? "none" : json;
    std::string out;
    // Z_PEAKS [[28.61, 41.237], [75.2, 30]] becomes "28.6 Hz: 41.2 ohm; 75.2 Hz: 30 ohm", and
    // BOX_INNER [400.4, 250, 199.6] becomes "400 x 250 x 200".
    for (size_t k = 0; k < numbers.size(); k += point ? 2 : 1) {
        if (point) {
            if (k) out += "; ";
            out += Cut(numbers[k], rule) + " Hz: " + Cut(numbers[k + 1], rule) + " ohm";
        } else {
            if (k) out += name.starts_with("BOX_") ? " x " : ", ";
            out += Cut(numbers[k], rule);
        }
    }
    return out;
}

// Works on its own copy, so the caller's exact values stay.
ResultSet ForReading(ResultSet r) {
    for (NamedValue& v : r.values) v.value = ReadingText(v.name, v.value);
    return r;
}

}  // namespace tvk::service
