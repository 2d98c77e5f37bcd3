// Comma-separated values as RFC 4180 has them: fields separated by commas,
// records by line ends (CR LF, or LF alone), a field in double quotes may
// hold commas, line ends and doubled quotes.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace tvk::service {

struct CsvRecord {
    int line = 0;  // the line on which the record starts, from 1
    std::vector<std::string> fields;
};

// The records of a text; lines that hold nothing are left out, and a UTF-8
// byte-order mark at the start is skipped.  A reason with its line for an
// unterminated quoted field, text after a closing quote, or a quote inside
// a field that does not start with one.
Result<std::vector<CsvRecord>> ReadCsv(std::string_view text);

// One field as written: in quotes (with quotes doubled) when it holds a
// comma, a quote, a line end or blanks at either end.
std::string CsvField(std::string_view field);

// A record with its line end (CR LF).
std::string CsvLine(const std::vector<std::string>& fields);

}  // namespace tvk::service
