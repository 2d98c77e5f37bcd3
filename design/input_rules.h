// The rules of the designers' inputs, one table per designer and one row
// per input: the range a value must lie in, the refusal the designer's
// field shows (in Italian) and the reason a command or a form gives (in
// English), and the default of the inputs that have one.  The fields, the
// variant form and the command's options all ask these rules.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "design/refusal.h"
#include "domain/driver.h"

namespace tvk {

struct InputRule {
    std::string_view name;     // the panel's name: "PMAX", "DT"
    std::string_view option;   // the command's option: "--pmax"
    std::string_view range;    // the values taken, in words: "above 0"
    std::string_view reason;   // why a value out of range is refused, in English
    std::string_view hint;     // the refusal the field shows on the prompt line; "" a beep only
    std::string_view default_text;  // the default in words, "" for none
    // False: the designer's field takes any value and the design then
    // fails with the failure of the computation; the command refuses the
    // value beforehand.
    bool field_refuses = true;
    // Whether a value is taken, for the driver as read (RE and DE).  The
    // arithmetic is the field's own, in single precision.
    bool (*takes)(float v, const DriverRecord& d) = nullptr;
    // The default for the driver as read; a Failure at `place`.
    float (*default_value)(const DriverRecord& d, int place) = nullptr;

    [[nodiscard]] bool Takes(float v, const DriverRecord& d) const { return takes(v, d); }
    // The refusal of a value out of range.
    [[nodiscard]] Refusal Refused() const { return {std::string(option), std::string(reason)}; }
};

enum class ClosedInput { PMAX, FLM, FC, VB, RA };
enum class ReflexInput { PMAX, FLM, RA, QL, VB, FB, DT };
// What both designers' analyses take beyond the design: the rated data
// the archive has no room for, and the outside of the box (each of the
// three parts of the proportion H:W:D ruled by RATIO).
enum class AnalysisInput { XLIN, PE, LE, WALL, RATIO, DRIVER_VOLUME };

[[nodiscard]] std::span<const InputRule> ClosedInputRules();
[[nodiscard]] std::span<const InputRule> ReflexInputRules();
[[nodiscard]] const InputRule& RuleOf(ClosedInput input);
[[nodiscard]] const InputRule& RuleOf(ReflexInput input);
[[nodiscard]] std::span<const InputRule> AnalysisInputRules();
[[nodiscard]] const InputRule& RuleOf(AnalysisInput input);

// The refusal of `v` by `rule`, or none.
[[nodiscard]] std::optional<Refusal> Check(const InputRule& rule, float v, const DriverRecord& d);

// The box losses a new reflex design starts from.
inline constexpr float kStartingQL = 5.0f;

}  // namespace tvk
