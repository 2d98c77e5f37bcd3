// What a design procedure answers when it gives no design: which input it
// refuses (or the driver, or a computation that failed) and why, in words
// a front end can show.
#pragma once
#include <string>

#include "core/result.h"

namespace tvk {

struct Refusal {
    std::string input;   // the option of the input refused ("--dt"), "" for the driver or a computation
    std::string reason;  // English, without the input's name
    int failure = 0;     // the failure number when a computation failed, else 0

    // "--dt: the port diameter is too small ...", or the reason alone.
    [[nodiscard]] std::string Message() const { return input.empty() ? reason : input + ": " + reason; }
};

// A design, or the refusal that says why there is none: the procedures'
// typed answer, value() the design and why() the refusal.  design() and
// refusal() are the older names of the two, kept for the callers that
// still spell them.
template <typename T>
class Designed : public Result<T, Refusal> {
public:
    using Result<T, Refusal>::Result;

    [[nodiscard]] const T& design() const { return this->value(); }
    [[nodiscard]] const Refusal& refusal() const { return this->why(); }
};

// A failure number in words: "division by zero (error 11)".
[[nodiscard]] std::string FailureReason(int number);

// The refusal of a computation that failed with `number`.
[[nodiscard]] inline Refusal ComputationRefusal(int number) { return {"", FailureReason(number), number}; }

}  // namespace tvk
