// Which way to go when a standard alignment cannot be obtained: the
// driver's QT with RA is too far from the QTAL the alignment calls for at
// the box losses QL, and each of QL, RA and the driver moves it one way.
// A lower QL raises QTAL, a larger RA raises QT.
#pragma once
#include <optional>
#include <string>

#include "design/reflex_procedure.h"
#include "domain/driver.h"
#include "domain/vented_box.h"

namespace tvk {

// "QTS, RA or QL too high: try a lower --ql (now 5), a smaller --ra or a
// driver of lower QTS", and the low case the other way; "" for a fit that
// is obtained.
[[nodiscard]] std::string AlignmentAdviceText(const AlignmentResult& fit);

// The advice for the standard alignment of `in` with the prepared driver
// `d`; none for a box set by hand, an alignment obtained, or values that
// do not give a fit.
[[nodiscard]] std::optional<std::string> AlignmentAdvice(const Driver& d, const ReflexInputs& in);

}  // namespace tvk
