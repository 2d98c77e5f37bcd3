/*
 * Splits comma-separated text into records and writes records back as such text. ReadCsv makes one
 * forward pass with a single index and a line counter, and gives up at the first malformed field,
 * returning no records at all. CsvLine joins fields with commas after CsvField has quoted those
 * that need it.
 */
#include "service/csv.h"

namespace tvk::service {

Result<std::vector<CsvRecord>> ReadCsv(std::string_view text) {
    std::vector<CsvRecord> records;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    size_t i = 0;
    int line = 1;
    while (i < text.size()) {
        CsvRecord record;
        record.line = line;
        std::string field;
        bool ended = false;
        while (!ended) {
            field.clear();
            if (i < text.size() && text[i] == '"') {
                const int opened = line;
                ++i;
                for (;;) {
                    if (i >= text.size()) return Reason{"quoted field not closed", opened};
                    const char c = text[i++];
                    if (c == '"') {
                        // The index already stands past the first quote, so a second one here is a
                        // doubled quote: "a""b" gives a"b.
                        if (i < text.size() && text[i] == '"') {
                            field += '"';
                            ++i;
                            continue;
                        }
                        break;
                    }
                    if (c == '\n') ++line;
                    field += c;
                }
                if (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r')
                    return Reason{"text after the closing quote of a field", line};
            } else {
                while (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
                    if (text[i] == '"') return Reason{"quote inside a field that does not start with one", line};
                    field += text[i++];
                }
            }
            record.fields.push_back(field);
            // A comma promises another field even at the end of the text: "a," gives two fields,
            // the second empty.
            if (i < text.size() && text[i] == ',') {
                ++i;
                continue;
            }
            // The record's line end: CR LF, LF, or a lone CR.
            if (i < text.size() && text[i] == '\r') ++i;
            if (i < text.size() && text[i] == '\n') ++i;
            ++line;
            ended = true;
        }
        // Judged by content, so a line holding just "" is dropped too, while a lone comma makes
        // two empty fields and is kept.
        const bool blank = record.fields.size() == 1 && record.fields[0].empty();
        if (!blank) records.push_back(std::move(record));
    }
    return records;
}

std::string CsvField(std::string_view field) {
    // The empty test must come before front() and back(), which need at least one character.
    const bool quote = field.find_first_of(",\"\r\n") != std::string_view::npos ||
                       (!field.empty() && (field.front() == ' ' || field.back() == ' '));
    if (!quote) return std::string(field);
    std::string out = "\"";
    for (char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string CsvLine(const std::vector<std::string>& fields) {
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) out += ',';
        out += CsvField(fields[i]);
    }
    return out + "\r\n";
}

}  // namespace tvk::service
