/*
 * Turns the colon-separated text of a chain input into its value and back. A reader hands its form
 * to Numbers, which splits the text, compares the count of parts with the form's fields, then
 * reads and checks the parts from left to right, so the first bad one decides the refusal. The
 * readers pick numbers by their place in the form, so a form's field order and the indices used
 * here must change together. The writers join the values in that same order.
 */
#include "design/chain_inputs.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <vector>

#include "design/chain_rules.h"

namespace tvk {

namespace {

// The four fields of the Linkwitz form set this size. Numbers fills one slot per field by index,
// so a form with more fields needs it raised first.
constexpr size_t kMostFields = 4;

// The parts of a form, between its colons.
std::vector<std::string_view> Parts(std::string_view text) {
    // Empty parts are kept: "2::5" gives "2", "" and "5", and an empty text gives one empty part,
    // so front() on the result is always valid. The views point into the caller's text and must
    // not outlive it.
    std::vector<std::string_view> parts;
    for (size_t from = 0;;) {
        const size_t colon = text.find(':', from);
        parts.push_back(text.substr(from, colon == std::string_view::npos ? colon : colon - from));
        if (colon == std::string_view::npos) return parts;
        from = colon + 1;
    }
}

// A whole part as a number: an optional sign, digits with a point and an
// exponent; no infinity, no NaN, nothing after it.
bool ReadNumber(std::string_view part, double& v) {
    // from_chars takes a minus but no plus, so the plus is dropped here. After a plus no second
    // sign is allowed: "+-5" fails at the digit test.
    const bool plus = part.starts_with('+');
    if (plus) part.remove_prefix(1);
    const std::string_view unsigned_part = !plus && part.starts_with('-') ? part.substr(1) : part;
    if (unsigned_part.empty()) return false;
    const char first = unsigned_part.front();
    // from_chars would also read "inf" and "nan"; asking for a digit or a point first shuts them
    // out.
    if (!std::isdigit(static_cast<unsigned char>(first)) && first != '.') return false;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v, std::chars_format::general);
    // The end must be reached, so "20Hz" is refused although 20 was read from it.
    return ec == std::errc() && end == part.data() + part.size() && std::isfinite(v);
}

// The form's numbers, each read and checked by its field's rule; the
// fields without a rule (the TYPE) are left for the caller.
Result<std::array<double, kMostFields>, Refusal> Numbers(const ChainForm& form, std::string_view text) {
    const std::vector<std::string_view> parts = Parts(text);
    if (parts.size() != form.fields.size()) return BadForm(form);
    std::array<double, kMostFields> numbers{};
    for (size_t k = 0; k < parts.size(); ++k) {
        const FormField& field = form.fields[k];
        // The slot of a field without a rule stays 0 and the others keep their places:
        // "butterworth:2:20" gives 0, 2, 20, 0.
        if (!field.rule) continue;
        if (!ReadNumber(parts[k], numbers[k])) return NotANumber(form, field);
        if (!field.rule->Takes(numbers[k])) return OutOfRange(form, field, numbers[k]);
    }
    return numbers;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

void Append(std::string& text, double v) {
    if (!text.empty()) text += ':';
    text += NumberText(v);
}

template <typename... Numbers>
std::string Joined(Numbers... numbers) {
    // The fold appends from left to right, so 2 and 20 give "2:20"; the argument order is the
    // form's order.
    std::string text;
    (Append(text, double(numbers)), ...);
    return text;
}

}  // namespace

Result<HighPassFilter, Refusal> ReadHighPass(std::string_view text) {
    const ChainForm& form = FormOf(ChainInput::HighPass);
    const Result<std::array<double, kMostFields>, Refusal> n = Numbers(form, text);
    if (!n) return n.why();
    // The type is looked at only once the numbers have passed, so a text with both a bad type and
    // a bad order is refused for its order.
    const std::string type = Lower(Parts(text).front());
    for (const FamilyName& f : HighPassFamilyNames()) {
        if (type != f.name) continue;
        // The cast loses nothing, as the order's rule has taken only whole numbers within the
        // filter orders' range.
        const HighPassFilter filter{f.family, int((*n)[1]), (*n)[2]};
        if (!HasOrder(filter.family, filter.order)) return OrderNotInFamily(form, filter.family, filter.order);
        return filter;
    }
    return UnknownFamily(form, Parts(text).front());
}

Result<LinkwitzTransform, Refusal> ReadLinkwitz(std::string_view text) {
    const Result<std::array<double, kMostFields>, Refusal> n = Numbers(FormOf(ChainInput::Linkwitz), text);
    if (!n) return n.why();
    return LinkwitzTransform{(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
}

Result<ParametricEq, Refusal> ReadEqualiser(std::string_view text) {
    const Result<std::array<double, kMostFields>, Refusal> n = Numbers(FormOf(ChainInput::Equaliser), text);
    if (!n) return n.why();
    return ParametricEq{(*n)[0], (*n)[1], (*n)[2]};
}

Result<RoomGain, Refusal> ReadRoom(std::string_view text) {
    const Result<std::array<double, kMostFields>, Refusal> n = Numbers(FormOf(ChainInput::Room), text);
    if (!n) return n.why();
    return RoomGain{(*n)[0], (*n)[1]};
}

Result<AmplifierDrive, Refusal> ReadVolts(std::string_view text) {
    const Result<std::array<double, kMostFields>, Refusal> n = Numbers(FormOf(ChainInput::Volts), text);
    if (!n) return n.why();
    return AmplifierDrive{(*n)[0]};
}

std::string TextOf(const HighPassFilter& filter) {
    return std::string(NameOf(filter.family)) + ":" + Joined(filter.order, filter.corner_hz);
}
std::string TextOf(const LinkwitzTransform& t) { return Joined(t.F0, t.Q0, t.FP, t.QP); }
std::string TextOf(const ParametricEq& eq) { return Joined(eq.HZ, eq.Q, eq.DB); }
std::string TextOf(const RoomGain& room) { return Joined(room.HZ, room.DB); }
std::string TextOf(const AmplifierDrive& drive) { return NumberText(drive.volts); }

}  // namespace tvk
