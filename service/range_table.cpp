/*
 * Lays out a range of designs as a text table, a line for each row. ReadColumns turns a typed list
 * into upper-case names; RangeTable settles which columns to show, then makes all the cells and
 * measures them, and only then writes, because the padding of the first line depends on the widest
 * cell of the last. Values are looked up by exact name, so a chosen column is found only where the
 * rows spell it as ReadColumns leaves it.
 */
#include "service/range_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "service/reading_text.h"

namespace tvk::service {

namespace {

std::string Trimmed(const std::string& s) {
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

const NamedValue* Find(const RangeRow& row, const std::string& name) {
    for (const NamedValue& v : row.values)
        if (v.name == name) return &v;
    return nullptr;
}

}  // namespace

Result<std::vector<std::string>> ReadColumns(const std::string& text) {
    std::vector<std::string> names;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        std::string name = Trimmed(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        // Refuses an empty list, a doubled comma and a comma at the end alike: "vb,fb," leaves an
        // empty third piece.
        if (name.empty()) return Reason{"a column's name is empty; give NAME,NAME,..."};
        for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
        names.push_back(std::move(name));
        if (comma == std::string::npos) return names;
        start = comma + 1;
    }
}

std::string CellText(std::string_view name, const std::string& json) {
    if (json.empty() || json == "null") return "-";
    // A string loses its quotes and skips ReadingText; the size test keeps a lone quote from
    // counting as both ends.
    if (json.front() == '"' && json.size() >= 2 && json.back() == '"') return json.substr(1, json.size() - 2);
    const std::string read = ReadingText(name, json);
    // A box's sides close up: a table's cell holds no blank.
    std::string cell;
    for (size_t i = 0; i < read.size(); ++i) {
        // "30 x 40" becomes "30x40": the two steps here and the loop's own pass over all three
        // characters.
        if (read.compare(i, 3, " x ") == 0) {
            cell += 'x';
            i += 2;
        } else {
            cell += read[i];
        }
    }
    return cell;
}

Result<std::string> RangeTable(const std::string& first, const std::vector<std::string>& columns, bool chosen,
                               const std::vector<RangeRow>& rows) {
    std::vector<std::string> shown{first};
    for (const std::string& c : columns) {
        // A name given twice, or the same as the first column, is shown once.
        if (std::find(shown.begin(), shown.end(), c) != shown.end()) continue;
        const bool somewhere = std::any_of(rows.begin(), rows.end(), [&](const RangeRow& r) { return Find(r, c); });
        // A column that no row has is an error only when the user chose it; otherwise it is left
        // out without a word.
        if (somewhere)
            shown.push_back(c);
        else if (chosen)
            return Reason{"no design of the range has " + c};
    }
    std::vector<std::vector<std::string>> cells;
    std::vector<size_t> widths;
    // The two extra keep at least two blanks between a column's widest text and the next column.
    for (const std::string& c : shown) widths.push_back(c.size() + 2);
    for (const RangeRow& r : rows) {
        std::vector<std::string>& line = cells.emplace_back();
        for (size_t i = 0; i < shown.size(); ++i) {
            const NamedValue* v = Find(r, shown[i]);
            line.push_back(v ? CellText(shown[i], v->value) : "-");
            widths[i] = std::max(widths[i], line.back().size() + 2);
        }
    }
    std::string out;
    const auto row = [&](const std::vector<std::string>& texts, const std::string& tail) {
        std::string line;
        for (size_t i = 0; i < texts.size(); ++i) {
            line += texts[i];
            // The last cell is padded only when a failure's text follows, so that other lines do
            // not end in fill. The subtraction cannot wrap, as each width is at least its longest
            // text plus two.
            if (i + 1 < texts.size() || !tail.empty()) line.append(widths[i] - texts[i].size(), ' ');
        }
        out += line + tail + "\n";
    };
    row(shown, "");
    for (size_t s = 0; s < rows.size(); ++s)
        row(cells[s], rows[s].failure.empty() ? "" : "cannot be computed: " + rows[s].failure);
    return out;
}

}  // namespace tvk::service
