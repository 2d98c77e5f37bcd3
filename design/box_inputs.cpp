/*
 * Turns the option texts that describe a box into a BoxBuild, and writes a BoxBuild back as
 * options or JSON. One table of forms supplies the keys and option names for reading, refusing and
 * writing alike, so both directions share one vocabulary. ReadBoxBuild passes each text given to
 * its own reader, which checks it against a number rule or a table of words, and the first refusal
 * ends the reading. BoxBuildOptions compares a build with a default one, BoxBuildJson wraps that
 * list, and PortsOf hands the port data on as a PortGeometry.
 */
#include "design/box_inputs.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace tvk {

namespace {

constexpr double kNone = std::numeric_limits<double>::infinity();
// More drivers or ports than this in one box is a typing error, not a
// design: the counts bound the work every curve does.
constexpr double kMostDrivers = 16;
constexpr double kMostPorts = 16;
// A slot side beyond 5 m is no box a hobbyist builds.
constexpr double kLongestSlotSide = 5000;

// The counts are whole by rule because their readers cast the checked number to int; without that,
// 2.5 drivers would be cut to 2 in silence.
constexpr NumberRule kDriverCount{"the number of drivers", "", 1, true, kMostDrivers, true, true};
constexpr NumberRule kPortCount{"the number of ports", "", 1, true, kMostPorts, true, true};
constexpr NumberRule kSlotSide{"each side of the slot", "mm", 0, false, kLongestSlotSide, true};

// FormOf indexes this table by the enum's value, so the rows must stand in the order of BoxInput.
// A row out of place would put another input's name on refusals and written options.
constexpr std::array<BoxInputForm, 6> kForms{{
    {BoxInput::Drivers, "drivers", "--drivers", "N", "2",
     "how many drivers (or isobaric pairs) the box holds, alike and driven together"},
    {BoxInput::Wiring, "wiring", "--wiring", "parallel|series", "series",
     "how several drivers are wired to the amplifier"},
    {BoxInput::Isobaric, "isobaric", "--isobaric", "", "",
     "each driver an isobaric pair: VAS / 2, twice the moving mass, the same FS and QTS"},
    {BoxInput::Ports, "ports", "--ports", "N", "2", "how many identical ports tune the box"},
    {BoxInput::Slot, "slot", "--slot", "WxH", "200x50", "a slot port W x H, mm, in place of a round port"},
    {BoxInput::End, "end", "--end", "flanged|free|both-flanged", "free",
     "the port's ends: one flush with a wall and one free, both free, or both flush"},
}};

// A word of an option with its enum value, held as int so that the same two templates, ReadNamed
// and NameOf, serve both Wiring and PortEnds.
struct Named {
    std::string_view name;
    int value;
};
constexpr std::array<Named, 2> kWirings{{{"parallel", int(Wiring::Parallel)}, {"series", int(Wiring::Series)}}};
constexpr std::array<Named, 3> kEnds{{{"flanged", int(PortEnds::FlangedAndFree)},
                                       {"free", int(PortEnds::BothFree)},
                                       {"both-flanged", int(PortEnds::BothFlanged)}}};

Refusal RefusalOf(BoxInput input, std::string reason) { return {std::string(FormOf(input).option), std::move(reason)}; }

// The whole text must be used up, so "2 " and "2x" fail, and a leading space fails too because
// from_chars skips none. An exponent is taken: "1e1" reads as 10. The finite test is needed
// because from_chars also accepts "inf" and "nan".
bool ReadUnsigned(std::string_view text, double& v) {
    if (text.empty() || text.front() == '+' || text.front() == '-') return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(v);
}

// Refuses in two steps with different words: "-3" is refused as no number, since ReadUnsigned
// takes no sign, while 17 drivers are refused by the rule, with its range and the value given
// quoted back.
Result<double, Refusal> ReadRuled(BoxInput input, const NumberRule& rule, std::string_view text) {
    double v = 0;
    if (!ReadUnsigned(text, v)) return RefusalOf(input, std::string(rule.words) + " must be a number");
    if (!rule.Takes(v))
        return RefusalOf(input, std::string(rule.words) + " must be " + (rule.whole ? "a whole number " : "") +
                                    rule.Range() + " (" + NumberText(v) + " given)");
    return v;
}

// The whole word must match, case included: "series" is taken and "Series" refused. The refusal
// quotes the form's pattern, as in "expected parallel|series".
template <size_t N>
Result<int, Refusal> ReadNamed(BoxInput input, const std::array<Named, N>& names, std::string_view text) {
    for (const Named& n : names)
        if (text == n.name) return n.value;
    return RefusalOf(input, "expected " + std::string(FormOf(input).pattern));
}

// The reverse of ReadNamed. A value without a row gives an empty text, so a new enumerator needs
// its row in the table before it can be written or read. The view returned points at a string
// literal and stays valid after the call.
template <size_t N>
std::string_view NameOf(const std::array<Named, N>& names, int value) {
    for (const Named& n : names)
        if (n.value == value) return n.name;
    return "";
}

void Member(std::string& json, std::string_view key, const std::string& value) {
    // An object holding only its opening brace has size 1, so the first member gets no comma
    // before it.
    if (json.size() > 1) json.append(", ");
    json.append("\"").append(key).append("\": ").append(value);
}

}  // namespace

std::span<const BoxInputForm> BoxInputForms() { return kForms; }
const BoxInputForm& FormOf(BoxInput input) { return kForms[size_t(input)]; }

const BoxInputForm* FindBoxInput(std::string_view name) {
    for (const BoxInputForm& form : kForms)
        if (name == form.key || name == form.option) return &form;
    return nullptr;
}

const NumberRule& DriverCountRule() { return kDriverCount; }
const NumberRule& PortCountRule() { return kPortCount; }
const NumberRule& SlotSideRule() { return kSlotSide; }

Result<int, Refusal> ReadDriverCount(std::string_view text) {
    const Result<double, Refusal> n = ReadRuled(BoxInput::Drivers, kDriverCount, text);
    if (!n) return n.why();
    return int(*n);
}

Result<Wiring, Refusal> ReadWiring(std::string_view text) {
    const Result<int, Refusal> n = ReadNamed(BoxInput::Wiring, kWirings, text);
    if (!n) return n.why();
    return Wiring(*n);
}

Result<int, Refusal> ReadPortCount(std::string_view text) {
    const Result<double, Refusal> n = ReadRuled(BoxInput::Ports, kPortCount, text);
    if (!n) return n.why();
    return int(*n);
}

// Splits at the first x of either case, so "200x50" and "200X50" both give W = 200 and H = 50. In
// "200x50x3" the second x stays in the height's text, which ReadUnsigned then refuses; an empty
// side, as in "x50", is refused the same way.
Result<SlotSize, Refusal> ReadSlot(std::string_view text) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos)
        return RefusalOf(BoxInput::Slot, "expected WxH in mm, as --slot " + std::string(FormOf(BoxInput::Slot).example));
    const Result<double, Refusal> w = ReadRuled(BoxInput::Slot, kSlotSide, text.substr(0, x));
    if (!w) return w.why();
    const Result<double, Refusal> h = ReadRuled(BoxInput::Slot, kSlotSide, text.substr(x + 1));
    if (!h) return h.why();
    return SlotSize{*w, *h};
}

Result<PortEnds, Refusal> ReadPortEnds(std::string_view text) {
    const Result<int, Refusal> n = ReadNamed(BoxInput::End, kEnds, text);
    if (!n) return n.why();
    return PortEnds(*n);
}

std::string_view TextOf(Wiring wiring) { return NameOf(kWirings, int(wiring)); }
std::string_view TextOf(PortEnds ends) { return NameOf(kEnds, int(ends)); }
std::string TextOf(const SlotSize& slot) { return NumberText(slot.W) + "x" + NumberText(slot.H); }

// An empty text means not given and leaves the default of BoxBuild in place. With several bad
// texts only the first is reported, in the order drivers, wiring, ports, slot, end.
Result<BoxBuild, Refusal> ReadBoxBuild(const BoxInputTexts& t) {
    BoxBuild build;
    build.array.isobaric = t.isobaric;
    if (!t.drivers.empty()) {
        const Result<int, Refusal> n = ReadDriverCount(t.drivers);
        if (!n) return n.why();
        build.array.count = *n;
    }
    if (!t.wiring.empty()) {
        const Result<Wiring, Refusal> w = ReadWiring(t.wiring);
        if (!w) return w.why();
        build.array.wiring = *w;
    }
    if (!t.ports.empty()) {
        const Result<int, Refusal> n = ReadPortCount(t.ports);
        if (!n) return n.why();
        build.ports = *n;
    }
    if (!t.slot.empty()) {
        const Result<SlotSize, Refusal> s = ReadSlot(t.slot);
        if (!s) return s.why();
        build.slot = *s;
    }
    if (!t.end.empty()) {
        const Result<PortEnds, Refusal> e = ReadPortEnds(t.end);
        if (!e) return e.why();
        build.ends = *e;
    }
    return build;
}

PortGeometry PortsOf(const BoxBuild& build, double dt, double lt) {
    PortGeometry p;
    p.count = build.ports;
    // A slot wins over `dt`, which is then not stored at all, so a caller may pass any diameter
    // with it.
    if (build.slot) {
        p.W = build.slot->W;
        p.H = build.slot->H;
    } else {
        p.DT = dt;
    }
    p.LT = lt;
    p.ends = build.ends;
    return p;
}

std::string BoxBuildJson(const BoxBuild& build) {
    std::string json = "{";
    for (const auto& [name, text] : BoxBuildOptions(build)) {
        // The counts and the flag's "true" go in bare, as JSON numbers and a boolean. The other
        // texts are quoted without escaping, which is enough for words from the tables and for a W
        // x H text.
        const bool number = name == FormOf(BoxInput::Drivers).key || name == FormOf(BoxInput::Ports).key ||
                            name == FormOf(BoxInput::Isobaric).key;
        Member(json, name, number ? text : "\"" + text + "\"");
    }
    return json + "}";
}

std::vector<std::pair<std::string, std::string>> BoxBuildOptions(const BoxBuild& build) {
    std::vector<std::pair<std::string, std::string>> options;
    // Because the defaults come from BoxBuild itself, an option left out here is filled in with
    // the same value when ReadBoxBuild meets its empty text.
    const BoxBuild usual;
    auto add = [&](BoxInput input, std::string text) { options.emplace_back(std::string(FormOf(input).key), std::move(text)); };
    if (build.array.count != usual.array.count) add(BoxInput::Drivers, std::to_string(build.array.count));
    if (build.array.wiring != usual.array.wiring) add(BoxInput::Wiring, std::string(TextOf(build.array.wiring)));
    if (build.array.isobaric) add(BoxInput::Isobaric, "true");
    if (build.ports != usual.ports) add(BoxInput::Ports, std::to_string(build.ports));
    if (build.slot) add(BoxInput::Slot, TextOf(*build.slot));
    if (build.ends != usual.ends) add(BoxInput::End, std::string(TextOf(build.ends)));
    return options;
}

}  // namespace tvk
