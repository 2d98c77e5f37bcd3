// The rules of the inputs of the signal before the driver, as data: the
// forms the options are written in (`--highpass TYPE:ORDER:HZ`), the
// numbers each form holds with the values each takes, the filter families
// by name, and the refusals, made from those numbers.
#pragma once
#include <span>
#include <string>
#include <string_view>

#include "design/number_rule.h"
#include "design/refusal.h"
#include "domain/high_pass_filter.h"

namespace tvk {

// One part of a form: its name in the form ("HZ") and its rule; the
// filter's TYPE has none (its names are the families' table).
struct FormField {
    std::string_view name;
    const NumberRule* rule;
};

enum class ChainInput { HighPass, Linkwitz, Equaliser, Room, Volts };

struct ChainForm {
    ChainInput input;
    std::string_view key;      // the name in JSON and in a saved design: "highpass"
    std::string_view option;   // the command's option: "--highpass"
    std::string_view example;  // "butterworth:2:20"
    std::span<const FormField> fields;
    bool repeats;              // may be given more than once, each one kept

    // The fields' names joined as the form is written: "TYPE:ORDER:HZ".
    [[nodiscard]] std::string Pattern() const;
};

[[nodiscard]] std::span<const ChainForm> ChainForms();
[[nodiscard]] const ChainForm& FormOf(ChainInput input);
// The form whose key or option is `name` ("peq" or "--peq"); none else.
[[nodiscard]] const ChainForm* FindForm(std::string_view name);

// The high-pass families by the names the forms take, lower case.
struct FamilyName {
    std::string_view name;  // "linkwitz-riley"
    HighPassFamily family;
};
[[nodiscard]] std::span<const FamilyName> HighPassFamilyNames();
[[nodiscard]] std::string_view NameOf(HighPassFamily family);

// A number as the forms write it: the shortest text that reads back to
// the same double ("20", "0.707", "-3").
[[nodiscard]] std::string NumberText(double v);

// The refusals, each naming the form's option.
[[nodiscard]] Refusal BadForm(const ChainForm& form);
[[nodiscard]] Refusal NotANumber(const ChainForm& form, const FormField& field);
[[nodiscard]] Refusal OutOfRange(const ChainForm& form, const FormField& field, double given);
[[nodiscard]] Refusal UnknownFamily(const ChainForm& form, std::string_view given);
[[nodiscard]] Refusal OrderNotInFamily(const ChainForm& form, HighPassFamily family, int given);
[[nodiscard]] Refusal GivenTwice(const ChainForm& form);

}  // namespace tvk
