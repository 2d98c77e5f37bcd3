/*
 * Holds the chain inputs' rules as constant tables and builds the refusal texts from them. A form
 * lists its fields, a field points to its number rule, and that one rule both decides through
 * Takes and describes itself through Range, so a changed limit changes the check and the message
 * together. Lookups return references, pointers or views into these tables, which live as long as
 * the program.
 */
#include "design/chain_rules.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace tvk {

namespace {

// An infinite bound stands for no bound: Range leaves it out of the text, and as a highest value
// not taken it lets every finite number above the lowest pass.
constexpr double kNone = std::numeric_limits<double>::infinity();
// The most an equaliser or a room may add or take away: past it an
// amplifier's headroom and a driver's excursion are gone long before.
constexpr double kMostGainDb = 24;

// One range spans all the families; whether a family has a given order within it is asked of
// HasOrder afterwards.
constexpr NumberRule kOrder{"the order", "", double(kLowestFilterOrder), true, double(kHighestFilterOrder), true,
                            true};
constexpr NumberRule kCorner{"the corner frequency", "Hz", 0, false, kNone, false};
constexpr NumberRule kResonance{"the resonance", "Hz", 0, false, kNone, false};
// Shared by Q0, QP and the equaliser's Q. A refusal adds the field's name to the rule's words,
// which tells them apart.
constexpr NumberRule kQuality{"the quality factor", "", 0, false, kNone, false};
constexpr NumberRule kCentre{"the centre frequency", "Hz", 0, false, kNone, false};
constexpr NumberRule kGain{"the gain", "dB", -kMostGainDb, true, kMostGainDb, true};
constexpr NumberRule kRoomStart{"the frequency below which the room's gain rises", "Hz", 0, false, kNone, false};
// Unlike the equaliser's gain, 0 and below are not taken: the room can only add level, up to and
// including 24 dB.
constexpr NumberRule kRoomMost{"the room's largest gain", "dB", 0, false, kMostGainDb, true};
constexpr NumberRule kVoltage{"the amplifier's voltage", "V", 0, false, kNone, false};

constexpr FormField kHighPassFields[] = {{"TYPE", nullptr}, {"ORDER", &kOrder}, {"HZ", &kCorner}};
constexpr FormField kLinkwitzFields[] = {
    {"F0", &kResonance}, {"Q0", &kQuality}, {"FP", &kResonance}, {"QP", &kQuality}};
constexpr FormField kEqualiserFields[] = {{"HZ", &kCentre}, {"Q", &kQuality}, {"DB", &kGain}};
constexpr FormField kRoomFields[] = {{"HZ", &kRoomStart}, {"DB", &kRoomMost}};
constexpr FormField kVoltsFields[] = {{"V", &kVoltage}};

// In the order a chain is listed, the signal's own order.
constexpr std::array<ChainForm, 5> kForms{{
    {ChainInput::HighPass, "highpass", "--highpass", "butterworth:2:20", kHighPassFields, false},
    {ChainInput::Linkwitz, "linkwitz", "--linkwitz", "45:0.9:25:0.707", kLinkwitzFields, false},
    {ChainInput::Equaliser, "peq", "--peq", "60:2:-3", kEqualiserFields, true},
    {ChainInput::Room, "room", "--room", "30:10", kRoomFields, false},
    {ChainInput::Volts, "volts", "--volts", "20", kVoltsFields, false},
}};

// The names must be in lower case, since the reader lowers the typed type before comparing.
constexpr std::array<FamilyName, 3> kFamilies{{
    {"butterworth", HighPassFamily::Butterworth},
    {"bessel", HighPassFamily::Bessel},
    {"linkwitz-riley", HighPassFamily::LinkwitzRiley},
}};

std::string WithUnit(double v, std::string_view unit) {
    return unit.empty() ? NumberText(v) : NumberText(v) + " " + std::string(unit);
}

// "a, b or c".
template <typename Texts>
std::string Alternatives(const Texts& texts) {
    std::string joined;
    for (size_t k = 0; k < texts.size(); ++k) {
        // The last joint is " or ", the earlier ones commas: one text stands alone, two give "a or
        // b".
        if (k > 0) joined += k + 1 == texts.size() ? " or " : ", ";
        joined += texts[k];
    }
    return joined;
}

// A text the user gave, quoted, when it is short and printable; nothing
// else is repeated back.
std::string Quoted(std::string_view given) {
    // The result carries its own leading space, so when nothing is quoted the sentence closes up
    // without a gap.
    constexpr size_t kLongest = 40;
    if (given.size() > kLongest) return "";
    // A byte outside ASCII fails one of the two comparisons whether char is signed or not.
    for (char c : given)
        if (c < ' ' || c > '~') return "";
    return " \"" + std::string(given) + "\"";
}

Refusal RefusalOf(const ChainForm& form, std::string reason) { return {std::string(form.option), std::move(reason)}; }

}  // namespace

bool NumberRule::Takes(double v) const {
    if (!std::isfinite(v)) return false;
    // An order of 2.5 is refused here, its floor being 2.
    if (whole && v != std::floor(v)) return false;
    const bool above = lowest_taken ? v >= lowest : v > lowest;
    const bool below = highest_taken ? v <= highest : v < highest;
    return above && below;
}

// The wording follows which bounds exist and are taken: the equaliser's gain reads "from -24 to 24
// dB", the room's "above 0 and at most 24 dB", a corner frequency "above 0 Hz".
std::string NumberRule::Range() const {
    const bool has_lowest = std::isfinite(lowest), has_highest = std::isfinite(highest);
    if (has_lowest && has_highest && lowest_taken && highest_taken)
        return "from " + NumberText(lowest) + " to " + WithUnit(highest, unit);
    std::string range;
    // With a highest bound to follow, the unit is left for it, so it is written once.
    if (has_lowest) range = (lowest_taken ? "at least " : "above ") + WithUnit(lowest, has_highest ? "" : unit);
    if (has_lowest && has_highest) range += " and ";
    if (has_highest) range += (highest_taken ? "at most " : "below ") + WithUnit(highest, unit);
    return range;
}

std::string ChainForm::Pattern() const {
    std::string pattern;
    for (const FormField& f : fields) {
        if (!pattern.empty()) pattern += ':';
        pattern += f.name;
    }
    return pattern;
}

std::span<const ChainForm> ChainForms() { return kForms; }
// The input's enum value is the index, so kForms must keep the order of ChainInput.
const ChainForm& FormOf(ChainInput input) { return kForms[size_t(input)]; }

// The match is exact and case-sensitive; null tells the caller that the name is no chain input.
const ChainForm* FindForm(std::string_view name) {
    for (const ChainForm& form : kForms)
        if (name == form.key || name == form.option) return &form;
    return nullptr;
}

std::span<const FamilyName> HighPassFamilyNames() { return kFamilies; }

std::string_view NameOf(HighPassFamily family) {
    for (const FamilyName& f : kFamilies)
        if (f.family == family) return f.name;
    return "";
}

std::string NumberText(double v) {
    // The shortest text of a double takes at most 24 characters, so 32 hold any value.
    std::array<char, 32> text{};
    const auto [end, ec] = std::to_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() ? std::string(text.data(), end) : std::string("?");
}

Refusal BadForm(const ChainForm& form) {
    return RefusalOf(form, "expected " + form.Pattern() + ", as " + std::string(form.option) + " " +
                               std::string(form.example));
}

// The field must have a rule, as its words open the sentence; the TYPE field must not be passed
// here or to OutOfRange.
Refusal NotANumber(const ChainForm& form, const FormField& field) {
    return RefusalOf(form, std::string(field.rule->words) + " " + std::string(field.name) + " must be a number");
}

// An equaliser typed as 60:2:30 gives "the gain DB must be from -24 to 24 dB (30 given)".
Refusal OutOfRange(const ChainForm& form, const FormField& field, double given) {
    const NumberRule& rule = *field.rule;
    return RefusalOf(form, std::string(rule.words) + " " + std::string(field.name) + " must be " +
                               (rule.whole ? "a whole number " : "") + rule.Range() + " (" + NumberText(given) +
                               " given)");
}

Refusal UnknownFamily(const ChainForm& form, std::string_view given) {
    std::array<std::string, kFamilies.size()> names;
    for (size_t k = 0; k < kFamilies.size(); ++k) names[k] = std::string(kFamilies[k].name);
    return RefusalOf(form, "unknown filter type" + Quoted(given) + ": the types are " + Alternatives(names));
}

Refusal OrderNotInFamily(const ChainForm& form, HighPassFamily family, int given) {
    std::vector<std::string> orders;
    // The orders listed come from the same HasOrder that refused the given one, so the message
    // agrees with the check.
    for (int n = kLowestFilterOrder; n <= kHighestFilterOrder; ++n)
        if (HasOrder(family, n)) orders.push_back(std::to_string(n));
    return RefusalOf(form, "a " + std::string(NameOf(family)) + " high-pass is of order " + Alternatives(orders) +
                               " (" + std::to_string(given) + " given)");
}

Refusal GivenTwice(const ChainForm& form) {
    // The options come from the table's repeats flags; with --peq alone flagged, the text reads
    // "only --peq may be repeated".
    std::vector<std::string> repeating;
    for (const ChainForm& f : kForms)
        if (f.repeats) repeating.push_back(std::string(f.option));
    return RefusalOf(form, "given more than once (only " + Alternatives(repeating) + " may be repeated)");
}

}  // namespace tvk
