// The values a number takes, as data: its bounds, each taken or not, with
// the quantity's words and unit, from which the refusals are made.  The
// numbers of the signal chain's forms and the designers' inputs are ruled
// by it.
#pragma once
#include <string>
#include <string_view>

namespace tvk {

// The values one number takes: between its bounds, each taken
// or not, an infinite bound for none; only whole numbers when `whole`.
struct NumberRule {
    std::string_view words;  // "the corner frequency"
    std::string_view unit;   // "Hz"; "" for a pure number
    double lowest;
    bool lowest_taken;
    double highest;
    bool highest_taken;
    bool whole = false;

    [[nodiscard]] bool Takes(double v) const;
    // "above 0 Hz", "from 1 to 4", "from -24 to 24 dB", "above 0 and at most 24 dB".
    [[nodiscard]] std::string Range() const;
};

}  // namespace tvk
