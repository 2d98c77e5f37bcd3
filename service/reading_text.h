// A design's values as a reader wants them: each quantity to the figures
// that matter for choosing a box (FC 61.98, QTC 0.573, a box's sides in
// whole millimetres), never the single-precision tail of a typed value
// (VAS 41, not 40.999992).  Only the listings read this way; JSON keeps
// every digit.
#pragma once
#include <string>
#include <string_view>

#include "service/reading_rules.h"
#include "service/result_text.h"

namespace tvk::service {

// A value's JSON text as read: a number, or a list of numbers (nested for
// points [f, ohm]), each cut by its name's rule (service/reading_rules.h);
// any other text as it is.
[[nodiscard]] std::string ReadingText(std::string_view name, const std::string& json);

// Every value of `r` as read, for a listing.
[[nodiscard]] ResultSet ForReading(ResultSet r);

}  // namespace tvk::service
