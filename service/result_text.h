// Design results as the command line writes them: named values, each the
// shortest decimal text of its single, as a listing, a table of several
// designs, or JSON.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace tvk::service {

struct NamedValue {
    std::string name;   // the panel's name: VB, FC, XMAX...
    std::string value;  // JSON text: a number's shortest text, true/false, a quoted string, or null (shown "-")
    std::string note;   // unit and meaning, for the listing
};

struct ResultSet {
    std::vector<NamedValue> values;
    std::string failure;  // why this design could not be computed, or ""
};

// A value's shortest text; null (shown "-") for one that is not finite,
// which no output may hold.
std::string Number(float v);
// A double's value as the single nearest it, in the same text; null for one
// beyond the singles' range.
std::string Number(double v);

// NAME  value  note, one line each, the values in a column `value_width`
// wide (a longer one pushes its note along).
std::string Listing(const ResultSet& r, size_t value_width = 14);
// The same with the value column as wide as the longest value and two
// blanks.
std::string WideListing(const ResultSet& r);
// One line a design under a header of the names of the first sound one.
std::string Table(const std::vector<ResultSet>& rows);
// An object; `head` members (code, model) come first.
std::string JsonOf(const std::vector<NamedValue>& head, const ResultSet& r);
// One design's JSON, the closed box's and the reflex box's alike: the
// driver's code and model, the panel's values, then the analyses beyond
// them, and a line end.
std::string DesignJson(int code, const std::string& model, const ResultSet& panel, const ResultSet& beyond);

}  // namespace tvk::service
