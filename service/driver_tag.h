// A driver's validator (its ETag): it covers the record and the driver's
// entry in the side file, since a page's save writes both, so that a page
// holding older values of either cannot write them over newer ones.
#pragma once
#include <string>

#include "archive/rated_data.h"

namespace tvk::service {

// The validator of a record: its 86 stored bytes in hexadecimal, quoted,
// so that any change of any byte gives another.
std::string RecordTag(const std::string& record);

// The entry of `code` in the side file as a validator's part: its text in
// hexadecimal, "" for no entry.
std::string RatedTagPart(const RatedData& data, int code);

// The record's tag alone when the side file holds no entry for the code,
// else with the entry's part after a dot inside the quotes.
std::string DriverTag(const std::string& record_tag, const RatedData& data, int code);

// The record's tag and the entry's part of a driver's validator.
struct TagParts {
    std::string record;  // as RecordTag gives it
    std::string rated;   // "" for no entry
};
TagParts SplitDriverTag(const std::string& tag);

}  // namespace tvk::service
