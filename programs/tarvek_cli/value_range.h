// A design input given as one value or as a range FROM:TO:STEP, one design
// a step.
#pragma once
#include <string>
#include <vector>

namespace tvk::cli {

// How many steps a range may have.
constexpr long kMostSteps = 100000;

// The values of `text`: one number, or FROM, FROM + STEP, ... up to TO
// (inclusive, within a millionth of a step), each the single nearest to
// FROM + i * STEP, so that a step gives what the same value typed alone
// gives.  False with a reason naming the option.
bool ReadValues(const std::string& option, const std::string& text, std::vector<float>& values, std::string& reason);

}  // namespace tvk::cli
