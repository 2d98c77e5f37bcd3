// The rules of the designers' inputs, one table per designer and one row
// per input: the range a value must lie in as numbers, the refusal the
// designer's field shows (in Italian), and the default of the inputs that
// have one.  The range in words and the reason a command or a form gives
// (in English) are made from the numbers and the quantity's words, so
// that each bound is written once.  The fields, the variant form and the
// command's options all ask these rules.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "design/number_rule.h"
#include "design/refusal.h"
#include "domain/driver.h"

namespace tvk {

// A bound that follows the driver: the quantity it holds for ("DT^2"; ""
// the value itself), the bound in words ("FS", "DE^2 /" followed by
// `number`), and the same bound as a reason names it when it says more
// ("the driver's resonance FS"; "" the same words).
struct DriverBound {
    std::string_view quantity;
    std::string_view bound;
    std::string_view bound_in_reason;
    bool taken;  // "at least" rather than "above"
    float number = 0;  // the bound's own number, written after `bound`; 0 for none
    bool (*holds)(float v, const DriverRecord& d, float number) = nullptr;

    // "DT^2 at least DE^2 / 10"; refused: "DT^2 below DE^2 / 10".
    [[nodiscard]] std::string Words(bool refused, bool in_reason) const;
};

// How the reason reads: what the value must be ("the box volume must be
// above 0"), or what it is when refused, with the bounds it broke ("the
// port diameter is too small (below 0, or DT^2 below DE^2 / 10)").
enum class ReasonForm { Must, Verdict };

struct InputRule {
    std::string_view name;     // the panel's name: "PMAX", "DT"
    std::string_view option;   // the command's option: "--pmax"
    // The bounds of the value (or of `bounded` of it) with the quantity's
    // words and the unit the reason writes after its last number; infinite
    // bounds for none.
    NumberRule bounds;
    std::string_view hint;          // the refusal the field shows on the prompt line; "" a beep only
    std::string_view default_text;  // the default in words, "" for none
    // False: the designer's field takes any value and the design then
    // fails with the failure of the computation; the command refuses the
    // value beforehand.
    bool field_refuses = true;
    // Only 0 is refused (the bounds then infinite).
    bool not_zero = false;
    // What the range holds for when it is not the value alone ("RE + RA",
    // "each part"), before the range in words.
    std::string_view lead = "";
    // The quantity the bounds hold for, for the driver as read (RE + RA);
    // none: the value itself.
    float (*bounded)(float v, const DriverRecord& d) = nullptr;
    // A further bound that follows the driver (FC above FS).
    const DriverBound* driver_bound = nullptr;
    ReasonForm form = ReasonForm::Must;
    // The reason's last words beyond the bounds: why, or the verdict of
    // the Verdict form ("(QL too low)", "too small").
    std::string_view note = "";
    // The default for the driver as read; a Failure at `place`.
    float (*default_value)(const DriverRecord& d, int place) = nullptr;

    // Whether a value is taken, for the driver as read (RE and DE).  The
    // arithmetic is the field's own, in single precision.
    [[nodiscard]] bool Takes(float v, const DriverRecord& d) const;
    // The values taken, in words: "above 0", "at most 20000 Hz".
    [[nodiscard]] std::string Range() const;
    // Why a value out of range is refused, in English.
    [[nodiscard]] std::string Reason() const;
    // The refusal of a value out of range.
    [[nodiscard]] Refusal Refused() const { return {std::string(option), Reason()}; }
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
