// How a design's values are cut for a reader, one rule a quantity: the
// command's listings read by them, and the workbench serves them to its
// pages, so both show a value alike (JSON keeps every digit).
#pragma once
#include <span>
#include <string>
#include <string_view>

namespace tvk::service {

// A quantity cut to significant figures, or to decimals.
struct ReadingRule {
    std::string_view name;  // the value's name; "" for every other value
    int figures = 0;        // significant figures, or
    int decimals = -1;      // decimals when 0 or more
};

// The rules by name, and the rule of every other value.
[[nodiscard]] std::span<const ReadingRule> ReadingRules();
[[nodiscard]] const ReadingRule& EveryOtherReading();
[[nodiscard]] const ReadingRule& ReadingRuleOf(std::string_view name);

// `v` cut by `rule`: to its decimals, or to its figures beyond the decimal
// point only (1234.5 at four is 1235), trailing zeros dropped; never "-0".
[[nodiscard]] std::string CutForReading(double v, const ReadingRule& rule);

}  // namespace tvk::service
