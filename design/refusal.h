// What a design procedure answers when it gives no design: which input it
// refuses (or the driver, or a computation that failed) and why, in words
// a front end can show.
#pragma once
#include <optional>
#include <string>
#include <utility>

namespace tvk {

struct Refusal {
    std::string input;   // the option of the input refused ("--dt"), "" for the driver or a computation
    std::string reason;  // English, without the input's name
    int failure = 0;     // the failure number when a computation failed, else 0

    // "--dt: the port diameter is too small ...", or the reason alone.
    [[nodiscard]] std::string Message() const { return input.empty() ? reason : input + ": " + reason; }
};

// A design, or the refusal that says why there is none.
template <typename T>
class Designed {
public:
    Designed(T design) : design_(std::move(design)) {}  // NOLINT: a design is a sound answer
    Designed(Refusal refusal) : refusal_(std::move(refusal)) {}  // NOLINT: so is a refusal

    [[nodiscard]] bool ok() const { return design_.has_value(); }
    [[nodiscard]] const T& design() const { return *design_; }
    [[nodiscard]] const Refusal& refusal() const { return refusal_; }

private:
    std::optional<T> design_;
    Refusal refusal_;
};

// A failure number in words: "division by zero (error 11)".
[[nodiscard]] std::string FailureReason(int number);

// The refusal of a computation that failed with `number`.
[[nodiscard]] inline Refusal ComputationRefusal(int number) { return {"", FailureReason(number), number}; }

}  // namespace tvk
