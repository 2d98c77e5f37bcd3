// The rows of an import file, CSV or JSON, as named cells with the line
// each came from, before any of them is checked.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "archive/whole_archive.h"

namespace tvk::service {

// An archive holds at most 999 drivers (codes 1 to 999), so a file of more
// rows cannot be imported whatever they hold.
constexpr int kMostImportRows = int(kArchiveRecords);
// A driver has some twenty columns (the code, the model, sixteen values and
// the names that stand for some of them); a row of more than this many is
// no driver's, and is refused before its cells are checked one by one.
constexpr int kMostImportColumns = 64;

// Invalid: a value that is neither a number, a text nor null (true, false,
// a nested object or array); its text says what it was.
enum class CellKind { Text, Number, Null, Invalid };

struct InputCell {
    std::string name;  // the column or key as written
    std::string text;  // a number's text as written, or the text itself
    CellKind kind = CellKind::Text;
    int line = 0;
};

struct InputRow {
    int line = 0;  // where the row starts
    std::vector<InputCell> cells;
};

struct InputError {
    int line = 0;
    std::string field;  // empty when the error is not about one field
    std::string reason;
};

// A file's rows; a CSV file also has its header (JSON names each member
// where it stands).
struct InputTable {
    bool csv = false;
    int header_line = 0;
    std::vector<std::string> header;
    std::vector<InputRow> rows;
    // Rows that could not be read as rows (a CSV record with more or fewer
    // fields than the header), reported with the faults of the others.
    std::vector<InputError> unread;
};


// A CSV text: the first record names the columns, each further record is a
// row; a record with more or fewer fields than the header is kept out of
// the rows and noted among the unread.
bool ReadCsvRows(std::string_view text, InputTable& table, InputError& error);

// A JSON text: an array of objects whose members are numbers, strings or
// null (any other member is an invalid cell, so that every object is still
// checked).  Numbers keep the text they were written with, so that they are
// rounded to a single once.
bool ReadJsonRows(std::string_view text, InputTable& table, InputError& error);

// JSON when the first character that is not white space is "[" or "{",
// else CSV.
bool ReadInputRows(std::string_view text, InputTable& table, InputError& error);

}  // namespace tvk::service
