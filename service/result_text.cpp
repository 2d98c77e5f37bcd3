/*
 * Lays a ResultSet out as text for a reader or as JSON. Values arrive already in JSON form, many
 * from the Number overloads. The listing and the table pass them through Shown and pad them by
 * UTF-8 length, while JsonOf copies them raw. A failed design keeps the values it has, and its
 * reason comes last in each form.
 */
#include "service/result_text.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/utf8.h"
#include "service/json_text.h"
#include "service/number_text.h"

namespace tvk::service {


namespace {

size_t Width(const std::string& utf8) { return Utf8Length(utf8); }

std::string Pad(std::string s, size_t width) {
    const size_t w = Width(s);
    if (w < width) s.append(width - w, ' ');
    return s;
}

// A value's text as shown: a string without its quotes.
std::string Shown(const std::string& json) {
    if (json == "null") return "-";
    if (json.size() >= 2 && json.front() == '"') return json.substr(1, json.size() - 2);
    return json;
}

std::string Trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

std::string Number(float v) { return std::isfinite(v) ? ShortestText(v) : "null"; }

std::string Number(double v) {
    // The range is tested before the cast, since converting a double beyond a float's range is
    // undefined: 1e39 gives null.
    return std::isfinite(v) && std::abs(v) <= double(FLT_MAX) ? Number(float(v)) : "null";
}

std::string Listing(const ResultSet& r, size_t value_width) {
    size_t width = 7;
    // Two blanks follow the longest name, and 7 is the floor: "FC" gets 7, "VP_MAX_REAR" widens
    // the column to 13.
    for (const NamedValue& v : r.values) width = std::max(width, Width(v.name) + 2);
    std::string out;
    for (const NamedValue& v : r.values) out += Trimmed(Pad(v.name, width) + Pad(Shown(v.value), value_width) + v.note) + "\n";
    if (!r.failure.empty()) out += "cannot be computed: " + r.failure + "\n";
    return out;
}

std::string WideListing(const ResultSet& r) {
    size_t width = 14;
    for (const NamedValue& v : r.values) width = std::max(width, Width(Shown(v.value)) + 2);
    return Listing(r, width);
}

std::string Table(const std::vector<ResultSet>& rows) {
    const ResultSet* model = nullptr;
    for (const ResultSet& r : rows)
        if (r.failure.empty()) {
            model = &r;
            break;
        }
    // When every design failed, the first one lends its names. front() needs at least one row, so
    // callers must not pass an empty list.
    if (!model) model = &rows.front();
    std::vector<size_t> widths;
    for (const NamedValue& v : model->values) widths.push_back(std::max<size_t>(Width(v.name), 5) + 2);
    // Values meet their column by position, not by name, so the designs must list their keys in
    // the same order. Values beyond the header's count are left out.
    for (const ResultSet& r : rows)
        for (size_t i = 0; i < r.values.size() && i < widths.size(); ++i)
            widths[i] = std::max(widths[i], Width(Shown(r.values[i].value)) + 2);
    std::string out;
    std::string line;
    for (size_t i = 0; i < model->values.size(); ++i) line += Pad(model->values[i].name, widths[i]);
    out += Trimmed(line) + "\n";
    for (const ResultSet& r : rows) {
        line.clear();
        for (size_t i = 0; i < r.values.size() && i < widths.size(); ++i)
            line += Pad(Shown(r.values[i].value), widths[i]);
        // A design that failed shows its inputs, "-" for the rest, and why.
        if (!r.failure.empty()) line += "cannot be computed: " + r.failure;
        out += Trimmed(line) + "\n";
    }
    return out;
}

std::string JsonOf(const std::vector<NamedValue>& head, const ResultSet& r) {
    JsonObject o;
    // Raw, because the value is JSON text already; Text would quote it a second time.
    for (const NamedValue& v : head) o.Raw(v.name, v.value);
    for (const NamedValue& v : r.values) o.Raw(v.name, v.value);
    if (!r.failure.empty()) o.Text("error", r.failure);
    return o.str();
}

std::string DesignJson(int code, const std::string& model, const ResultSet& panel, const ResultSet& beyond) {
    // The copy brings panel's failure along, so "error" still comes after the values of beyond.
    ResultSet all = panel;
    all.values.insert(all.values.end(), beyond.values.begin(), beyond.values.end());
    return JsonOf({{"code", std::to_string(code), ""}, {"model", service::JsonString(model), ""}}, all) + "\n";
}

}  // namespace tvk::service
