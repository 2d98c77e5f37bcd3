#include "service/input_rows.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

#include "archive/json_document.h"
#include "service/csv.h"

namespace tvk::service {

namespace {

std::string MoreColumnsThanADriver(const char* what) {
    return "more than " + std::to_string(kMostImportColumns) + " " + what + ", and a driver has some twenty";
}

std::string MoreRowsThanDrivers() {
    return "more than " + std::to_string(kMostImportRows) + " rows, and an archive holds at most " +
           std::to_string(kMostImportRows) + " drivers";
}

int LineAt(std::string_view text, size_t position) {
    int line = 1;
    for (size_t i = 0; i < position && i < text.size(); ++i) line += text[i] == '\n';
    return line;
}

// Where each object of the top-level array starts and where each of its
// keys stands, found by walking the text (the parser reports no places).
struct ObjectPlaces {
    int line = 0;
    std::vector<int> key_lines;  // in the order the keys are written
};

std::vector<ObjectPlaces> FindObjectPlaces(std::string_view text) {
    std::vector<ObjectPlaces> places;
    int line = 1, depth = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') ++line;
        if (c == '"') {
            const int start_line = line;
            ++i;
            while (i < text.size() && text[i] != '"') {
                if (text[i] == '\\')
                    ++i;
                else if (text[i] == '\n')
                    ++line;
                ++i;
            }
            ++i;
            if (depth == 2 && !places.empty()) {
                size_t k = i;
                while (k < text.size() && (text[k] == ' ' || text[k] == '\t' || text[k] == '\r' || text[k] == '\n'))
                    ++k;
                if (k < text.size() && text[k] == ':') places.back().key_lines.push_back(start_line);
            }
            continue;
        }
        if (c == '[' || c == '{') {
            if (depth == 1 && c == '{') places.push_back({line, {}});
            ++depth;
        } else if (c == ']' || c == '}') {
            --depth;
        }
        ++i;
    }
    return places;
}

using Json = nlohmann::json;

// The parser stops at a number too large for a double ("1e999"), which is
// valid JSON and only too large for the archive.  Each such number is
// handed to it as a 0 padded with blanks to the same width (so that every
// place in the text stays where it was), and its own text is kept, to be
// put back when the parser reports that number: the parser reports the
// numbers in the order they are written.
struct WideNumbers {
    std::string text;                    // the JSON the parser reads
    std::vector<size_t> ordinals;        // of the numbers stood in for, ascending
    std::vector<std::string> originals;  // their texts, in the same order
};

WideNumbers StandInForWideNumbers(std::string_view text) {
    WideNumbers wide;
    std::string& out = wide.text;
    out.reserve(text.size());
    size_t numbers = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            const size_t start = i++;
            while (i < text.size() && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
            i = std::min(i + 1, text.size());
            out.append(text.substr(start, i - start));
            continue;
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            size_t end = i;
            while (end < text.size() && std::string_view("+-0123456789.eE").find(text[end]) != std::string_view::npos)
                ++end;
            const std::string_view token = text.substr(i, end - i);
            double v = 0;
            const auto r = std::from_chars(token.data(), token.data() + token.size(), v);
            const size_t e = token.find_first_of("eE");
            const bool overflow =
                r.ec == std::errc::result_out_of_range && e != std::string_view::npos && token.substr(e + 1, 1) != "-";
            if (overflow) {
                wide.ordinals.push_back(numbers);
                wide.originals.emplace_back(token);
                out += '0';
                out.append(token.size() - 1, ' ');
            } else {
                out.append(token);
            }
            ++numbers;
            i = end;
            continue;
        }
        out += c;
        ++i;
    }
    return wide;
}

// Builds the rows from the parser's events; anything but an array of flat
// objects stops it with a reason.
class RowBuilder : public nlohmann::json_sax<Json> {
public:
    RowBuilder(const WideNumbers& json, std::vector<InputRow>& rows, InputError& error)
        : text_(json.text), wide_(json), places_(FindObjectPlaces(json.text)), rows_(rows), error_(error) {}

    bool null() override { return skip_ > 0 || Value("", CellKind::Null); }
    bool boolean(bool) override {
        return skip_ > 0 || Value("true or false where a number or a text belongs", CellKind::Invalid);
    }
    bool number_integer(number_integer_t v) override { return Number(std::to_string(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Number(std::to_string(v)); }
    bool number_float(number_float_t, const string_t& s) override { return Number(s); }
    bool string(string_t& s) override { return skip_ > 0 || Value(s, CellKind::Text); }
    bool binary(binary_t&) override { return skip_ > 0 || Value("binary value", CellKind::Invalid); }
    bool start_object(std::size_t) override {
        if (!WithinJsonDepth(depth_ + skip_)) return TooDeep();
        if (Nested("nested object")) return true;
        if (depth_ != 1) return Refuse("the file must be an array of objects");
        if (rows_.size() == size_t(kMostImportRows)) {
            error_ = {object_ < places_.size() ? places_[object_].line : 1, "", MoreRowsThanDrivers()};
            return false;
        }
        ++depth_;
        InputRow row;
        row.line = object_ < places_.size() ? places_[object_].line : 0;
        rows_.push_back(row);
        key_ = 0;
        return true;
    }
    bool key(string_t& k) override {
        if (skip_ == 0) name_ = k;
        return true;
    }
    bool end_object() override {
        if (skip_ > 0) {
            --skip_;
            return true;
        }
        --depth_;
        ++object_;
        return true;
    }
    bool start_array(std::size_t) override {
        if (!WithinJsonDepth(depth_ + skip_)) return TooDeep();
        if (Nested("array inside an object")) return true;
        if (depth_ != 0) return Refuse("an element that is not an object");
        ++depth_;
        return true;
    }
    bool end_array() override {
        if (skip_ > 0) {
            --skip_;
            return true;
        }
        --depth_;
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
        error_.line = LineAt(text_, position > 0 ? position - 1 : 0);
        error_.field.clear();
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 5: ..."
        auto colon = what.find(": ");
        error_.reason = "not valid JSON: " + (colon == std::string::npos ? what : what.substr(colon + 2));
        return false;
    }

private:
    // Every number counts, those inside a value passed over too, so that
    // the count matches the one of StandInForWideNumbers.
    bool Number(std::string text) {
        const size_t ordinal = numbers_++;
        if (next_wide_ < wide_.ordinals.size() && wide_.ordinals[next_wide_] == ordinal)
            text = wide_.originals[next_wide_++];
        return skip_ > 0 || Value(std::move(text), CellKind::Number);
    }
    // An object or array as a member's value (or inside one): the member is
    // an invalid cell and everything up to its end is passed over.
    bool Nested(const char* what) {
        if (skip_ > 0) {
            ++skip_;
            return true;
        }
        if (depth_ != 2) return false;
        Value(what, CellKind::Invalid);
        skip_ = 1;
        return true;
    }
    bool Value(std::string text, CellKind kind) {
        if (depth_ != 2)
            return Refuse(depth_ == 1 ? "an element that is not an object" : "the file must be an array of objects");
        const ObjectPlaces* p = object_ < places_.size() ? &places_[object_] : nullptr;
        const int line = p && key_ < p->key_lines.size() ? p->key_lines[key_] : rows_.back().line;
        ++key_;
        if (rows_.back().cells.size() == size_t(kMostImportColumns)) {
            error_ = {line, "", MoreColumnsThanADriver("members")};
            return false;
        }
        rows_.back().cells.push_back({name_, std::move(text), kind, line});
        return true;
    }
    // Nesting beyond the bound, told at the member whose value it is (the
    // member was counted when its value began).
    bool TooDeep() {
        if (skip_ > 0) --key_;
        return Refuse(TooDeepJson());
    }
    bool Refuse(const std::string& reason) {
        const ObjectPlaces* p = object_ < places_.size() ? &places_[object_] : nullptr;
        error_.line = p ? (key_ < p->key_lines.size() ? p->key_lines[key_] : p->line) : 1;
        error_.field = depth_ == 2 ? name_ : "";
        error_.reason = reason;
        return false;
    }

    std::string_view text_;
    const WideNumbers& wide_;
    size_t numbers_ = 0;    // numbers reported so far
    size_t next_wide_ = 0;  // the next of wide_.ordinals to come
    std::vector<ObjectPlaces> places_;
    std::vector<InputRow>& rows_;
    InputError& error_;
    int depth_ = 0;
    int skip_ = 0;  // depth inside a member's nested value being passed over
    size_t object_ = 0;
    size_t key_ = 0;
    std::string name_;
};

}  // namespace

bool ReadCsvRows(std::string_view text, InputTable& table, InputError& error) {
    table = InputTable{};
    table.csv = true;
    Result<std::vector<CsvRecord>> read = ReadCsv(text);
    if (!read) {
        error.line = read.why().line;
        error.reason = read.why().text;
        return false;
    }
    const std::vector<CsvRecord> records = std::move(read).value();
    if (records.empty()) {
        error = {1, "", "no header row: the file is empty"};
        return false;
    }
    if (records.size() - 1 > size_t(kMostImportRows)) {
        error = {records[size_t(kMostImportRows) + 1].line, "", MoreRowsThanDrivers()};
        return false;
    }
    const CsvRecord& header = records.front();
    if (header.fields.size() > size_t(kMostImportColumns)) {
        error = {header.line, "", MoreColumnsThanADriver("columns")};
        return false;
    }
    table.header_line = header.line;
    table.header = header.fields;
    for (size_t r = 1; r < records.size(); ++r) {
        const CsvRecord& rec = records[r];
        if (rec.fields.size() != header.fields.size()) {
            table.unread.push_back({rec.line, "",
                                    std::to_string(rec.fields.size()) + " fields where the header names " +
                                        std::to_string(header.fields.size())});
            continue;
        }
        InputRow row;
        row.line = rec.line;
        for (size_t f = 0; f < rec.fields.size(); ++f)
            row.cells.push_back({header.fields[f], rec.fields[f], CellKind::Text, rec.line});
        table.rows.push_back(std::move(row));
    }
    return true;
}

bool ReadJsonRows(std::string_view text, InputTable& table, InputError& error) {
    table = InputTable{};
    const WideNumbers json = StandInForWideNumbers(text);
    RowBuilder builder(json, table.rows, error);
    return Json::sax_parse(json.text.begin(), json.text.end(), &builder);
}

bool ReadInputRows(std::string_view text, InputTable& table, InputError& error) {
    std::string_view rest = text;
    if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
    size_t first = rest.find_first_not_of(" \t\r\n");
    if (first != std::string_view::npos && (rest[first] == '[' || rest[first] == '{'))
        return ReadJsonRows(rest, table, error);
    return ReadCsvRows(text, table, error);
}

}  // namespace tvk::service
