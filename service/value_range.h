// A design input given as one value or as a range FROM:TO:STEP, one design
// a step.  The steps are counted in the decimals typed: 20:30:0.1 is 20.0,
// 20.1, ... 30.0 exactly, and each value is read as if typed alone.
#pragma once
#include <cstdint>
#include <string>

#include "core/result.h"

namespace tvk::service {

// How many designs a range may give.
constexpr long kMostSteps = 100000;

class ValueRange {
public:
    // One value, or the range; else a reason naming the option (bad usage).
    static Result<ValueRange> Read(const std::string& option, const std::string& text);

    [[nodiscard]] bool ranged() const { return ranged_; }
    [[nodiscard]] long count() const { return count_; }
    // The single of FROM + i * STEP, worked out in decimal and rounded once,
    // as the command reads that value typed alone.
    [[nodiscard]] float At(long i) const;

private:
    bool ranged_ = false;
    long count_ = 0;
    float single_ = 0;
    // The range in units of 10^exponent_: exact integers.
    int64_t from_ = 0, step_ = 0;
    int exponent_ = 0;
};

}  // namespace tvk::service
