// A range of designs as a table a reader compares: a row a step, the
// columns chosen among the design's named values, each value read as the
// listings read it (the JSON of a range keeps every digit).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"
#include "service/result_text.h"

namespace tvk::service {

// One step: its values as the design's JSON has them, or the inputs alone
// and why it could not be designed.
struct RangeRow {
    std::vector<NamedValue> values;
    std::string failure;
};

// The columns a reflex range shows unless told: the box, where it starts
// to fall, what the cone and the port do at PMAX, and its outside.
inline const std::vector<std::string> kReflexRangeColumns = {"VB",     "FB",     "F3_CURVE", "XMAX",
                                                             "VP_MAX", "P_XLIN", "BOX_OUTER"};

// NAME,NAME,... as typed for --columns; a reason when a name is empty.
[[nodiscard]] Result<std::vector<std::string>> ReadColumns(const std::string& text);

// `columns` of `rows`, a column left out when no row has it; `first` (the
// ranged input) leads whether asked for or not.  A reason naming a column
// asked for by name (`chosen`) that no design has.
[[nodiscard]] Result<std::string> RangeTable(const std::string& first, const std::vector<std::string>& columns,
                                             bool chosen, const std::vector<RangeRow>& rows);

// A value's JSON text as the table shows it: read as the listings read it,
// a box's sides joined by "x", a text without quotes, "-" for none.
[[nodiscard]] std::string CellText(std::string_view name, const std::string& json);

}  // namespace tvk::service
