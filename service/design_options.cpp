/*
 * Defines the options of the four box designs and of the graph as tables, and publishes them as
 * JSON. Each box has a table of its own rows; WithBuildAndChain copies it and adds rows made from
 * the build's and the signal chain's forms. The finished tables are built on first use and kept
 * for the rest of the program, so the spans handed out stay valid. OptionNamed looks up a row in
 * whichever table it is given, and DesignOptionsJson writes the tables out with the graphs, the
 * reading rules and the result labels.
 */
#include "service/design_options.h"

#include <algorithm>
#include <deque>
#include <nlohmann/json.hpp>
#include <vector>

#include "design/box_inputs.h"
#include "design/chain_rules.h"
#include "domain/room_gain.h"

#include "plot_file/design_graph.h"
#include "service/model_input_rules.h"
#include "service/reading_rules.h"
#include "service/result_labels.h"

namespace tvk::service {

namespace {

using enum OptionType;

// The lowest and highest frequency a graph or a table spans by default.
constexpr std::string_view kFromHz = "10", kToHz = "1000";

// The analyses' rows, shared by the four boxes' tables so that they cannot drift apart. A macro
// can drop several initialisers into an array, which a constant cannot; it ends without a comma,
// so the table using it supplies one. The rows keep the address of a rule, so RuleOf must return a
// reference to something that outlives the tables. Wall and ratio take their default from the rule
// itself; the others have an empty default.
#define TVK_ANALYSIS_OPTIONS                                                                                     \
    {"xlin", NumberOrRange, &RuleOf(AnalysisInput::XLIN), "", "mm",                                                     \
     "rated one-way linear excursion, mm (wins over the side file)", "MM|RANGE", kPage | kSaved, OptionGroup::Analyses},                     \
        {"pe", NumberOrRange, &RuleOf(AnalysisInput::PE), "", "W",                                                      \
         "rated thermal power, W into the driver's nominal impedance (wins over the side file)", "W|RANGE",     \
         kPage | kSaved, OptionGroup::Analyses},                                                                                        \
        {"le", NumberOrRange, &RuleOf(AnalysisInput::LE), "", "mH", "voice-coil inductance, mH (wins over the side file)", \
         "MH|RANGE", kPage | kSaved, OptionGroup::Analyses},                                                                                  \
        {"wall", NumberOrRange, &RuleOf(AnalysisInput::WALL), RuleOf(AnalysisInput::WALL).default_text, "mm",           \
         "wall thickness of the box, mm", "MM|RANGE", kPage | kSaved, OptionGroup::Analyses},                                                 \
        {"ratio", Proportion, &RuleOf(AnalysisInput::RATIO), RuleOf(AnalysisInput::RATIO).default_text, "",      \
         "proportion of the box's height, width and depth", "H:W:D", kPage | kSaved, OptionGroup::Analyses},                            \
        {"driver-volume", NumberOrRange, &RuleOf(AnalysisInput::DRIVER_VOLUME), "", "l",                                \
         "room the driver takes inside the box, l", "L|RANGE", kPage | kSaved, OptionGroup::Analyses}

// No row here carries kSaved, so the JSON gives "saved" as false for all three. Their rule is
// null, which leaves RangeOf to search by name.
const DesignOption kGraphOptions[] = {
    {"graph", Choice, nullptr, "level", "",
     "what --plot draws: level, excursion, group-delay, impedance, port-speed, max-spl, phase or radiator-excursion", "KIND", kGraph, OptionGroup::Graph},
    {"from", Number, nullptr, kFromHz, "Hz", "the lowest frequency drawn or tabulated, Hz", "HZ", kPage | kGraph, OptionGroup::Graph},
    {"to", Number, nullptr, kToHz, "Hz", "the highest frequency drawn or tabulated, Hz", "HZ", kPage | kGraph, OptionGroup::Graph},
};

// What each input of the signal chain does, for the command's help; the
// forms, rules and names are the chain's own.
std::string ChainHelp(const ChainForm& form) {
    // Joins the family names with commas, the first without one. Made for any form, though the
    // high-pass alone uses it.
    std::string families;
    for (const FamilyName& f : HighPassFamilyNames()) families += (families.empty() ? "" : ", ") + std::string(f.name);
    // There is no default label, so that a compiler's usual warning can point out a ChainInput
    // added without a help text. The empty string at the end serves a value outside the cases.
    switch (form.input) {
        case ChainInput::HighPass:
            return "a high-pass before the amplifier (" + families + ", order " + std::to_string(kLowestFilterOrder) +
                   " to " + std::to_string(kHighestFilterOrder) + ", corner Hz), as " + std::string(form.example);
        case ChainInput::Linkwitz:
            return "a Linkwitz transform moving the box's resonance F0 Hz and Q0 to FP Hz and QP, as " +
                   std::string(form.example);
        case ChainInput::Equaliser:
            return "a parametric equaliser: centre Hz, Q, gain dB, as " + std::string(form.example) +
                   "; given again for each one";
        // The slope is written from the constant, as the filter orders are above, so the help
        // follows when the constant changes.
        case ChainInput::Room:
            return "the room's gain on the level alone: rising " + NumberText(kRoomGainSlopeDbPerOctave) +
                   " dB an octave below HZ, at most DB, as " + std::string(form.example);
        case ChainInput::Volts: return "the amplifier's voltage, V r.m.s., in place of --pmax";
    }
    return "";
}

// The rows of the build's inputs (the ports' only with `ports`) and the
// chain's, from their forms, after the request's own rows.  The texts the
// rows point at live as long as the table.
std::vector<DesignOption> WithBuildAndChain(std::span<const DesignOption> own, bool ports,
                                            std::deque<std::string>& texts) {
    std::vector<DesignOption> rows(own.begin(), own.end());
    // Puts a text made here into storage that lasts and returns a view of it. The deque matters:
    // adding at its end leaves the elements already there in place, while a growing vector would
    // move its strings, and views of short ones, which are held inside the string object itself,
    // would dangle.
    const auto keep = [&](std::string text) -> std::string_view { return texts.emplace_back(std::move(text)); };
    for (const BoxInputForm& f : BoxInputForms()) {
        // The three inputs that make sense just with a port. The closed and passive-radiator
        // tables pass `ports` as false and so go without them.
        const bool port = f.input == BoxInput::Ports || f.input == BoxInput::Slot || f.input == BoxInput::End;
        if (port && !ports) continue;
        // The type follows from the pattern, and the order of the tests counts. No pattern means a
        // flag that takes no value; the slot is singled out before the search for a bar, so it is
        // a Form whatever its pattern holds; then a pattern like A|B makes a Choice, and one
        // without a bar, like HZ, a Number.
        const OptionType type = f.pattern.empty()                         ? Flag
                                : f.input == BoxInput::Slot               ? Form
                                : f.pattern.find('|') != std::string_view::npos ? Choice
                                                                          : Number;
        // Key, help and pattern are not passed through `keep`, so the row depends on the text of
        // the forms lasting as long as the table.
        rows.push_back({f.key, type, nullptr, "", f.input == BoxInput::Slot ? "mm" : "", f.help, f.pattern,
                        kPage | kSaved, OptionGroup::Build});
    }
    // The voltage is the one chain input that is a plain number with a unit; the others are forms
    // with several parts. Help and pattern are made on the spot here and have to go through
    // `keep`, or the row would point at a destroyed temporary. The repeat bit is added for forms
    // that may be given more than once.
    for (const ChainForm& f : ChainForms()) {
        const bool volts = f.input == ChainInput::Volts;
        rows.push_back({f.key, volts ? Number : Form, nullptr, "", volts ? "V" : "", keep(ChainHelp(f)),
                        keep(f.Pattern()), kPage | kSaved | (f.repeats ? kRepeats : 0u), OptionGroup::Chain});
    }
    return rows;
}

}  // namespace

std::span<const DesignOption> ClosedDesignOptions() {
    // Declared before the table because statics are destroyed in reverse order: the texts must be
    // there when the table is built and must outlast it. The table's initialiser runs once, at the
    // first call, even with several threads calling. The other three tables are kept in the same
    // way.
    static std::deque<std::string> texts;
    static const std::vector<DesignOption> kTable = WithBuildAndChain(ClosedOwnOptions(), false, texts);
    return kTable;
}

// Passes true, so the port rows of the build are added to the reflex box's own.
std::span<const DesignOption> ReflexDesignOptions() {
    static std::deque<std::string> texts;
    static const std::vector<DesignOption> kTable = WithBuildAndChain(ReflexOwnOptions(), true, texts);
    return kTable;
}

// The rows of the closed box alone, without build and chain. Rows that stop after the uses leave
// the group at its member's default, while the analyses' rows name theirs. The order here is the
// order in the JSON list, with build and chain following.
std::span<const DesignOption> ClosedOwnOptions() {
    static const DesignOption kOptions[] = {
        {"pmax", NumberOrRange, &RuleOf(ClosedInput::PMAX), "", "W",
         "installed amplifier power, W into 8 ohm, or a range FROM:TO:STEP", "W|RANGE", kPage | kSaved},
        {"flm", NumberOrRange, &RuleOf(ClosedInput::FLM), "", "Hz",
         "lowest frequency of the music, Hz, or a range FROM:TO:STEP", "HZ|RANGE", kPage | kSaved},
        {"fc", NumberOrRange, &RuleOf(ClosedInput::FC), "", "Hz", "box resonance, Hz, or a range FROM:TO:STEP",
         "HZ|RANGE", kPage | kSaved},
        {"vb", NumberOrRange, &RuleOf(ClosedInput::VB), "", "l",
         "box volume, l, or a range FROM:TO:STEP", "L|RANGE", kPage | kSaved},
        {"ra", NumberOrRange, &RuleOf(ClosedInput::RA), RuleOf(ClosedInput::RA).default_text, "ohm",
         "resistance added in series, ohm, or a range FROM:TO:STEP", "OHM|RANGE", kPage | kSaved},
        TVK_ANALYSIS_OPTIONS,
    };
    return kOptions;
}

// The default of --ql is left empty on purpose of its help text: the 5 mentioned there holds with
// --align alone, so it cannot stand as the row's general default. --align has no rule, and its
// choices appear just in the help.
std::span<const DesignOption> ReflexOwnOptions() {
    static const DesignOption kOptions[] = {
        {"pmax", NumberOrRange, &RuleOf(ReflexInput::PMAX), "", "W",
         "installed amplifier power, W into 8 ohm, or a range FROM:TO:STEP", "W|RANGE", kPage | kSaved},
        {"flm", NumberOrRange, &RuleOf(ReflexInput::FLM), "", "Hz",
         "lowest frequency of the music, Hz, or a range FROM:TO:STEP", "HZ|RANGE", kPage | kSaved},
        {"ra", NumberOrRange, &RuleOf(ReflexInput::RA), RuleOf(ReflexInput::RA).default_text, "ohm",
         "resistance added in series, ohm, or a range FROM:TO:STEP", "OHM|RANGE", kPage | kSaved},
        {"align", Choice, nullptr, "", "", "QB3, B4 or C4", "TYPE", kPage | kSaved},
        {"ql", NumberOrRange, &RuleOf(ReflexInput::QL), "", "",
         "box losses QL (with --align: default 5, as TVKREFLX starts), or a range FROM:TO:STEP", "QL|RANGE",
         kPage | kSaved},
        {"vb", NumberOrRange, &RuleOf(ReflexInput::VB), "", "l",
         "box volume, l, for a box set by hand, or a range FROM:TO:STEP", "L|RANGE", kPage | kSaved},
        {"fb", NumberOrRange, &RuleOf(ReflexInput::FB), "", "Hz",
         "tuning frequency, Hz, for a box set by hand, or a range FROM:TO:STEP", "HZ|RANGE", kPage | kSaved},
        {"dt", NumberOrRange, &RuleOf(ReflexInput::DT), "", "mm",
         "port diameter, mm (default INT(sqrt(DE^2 / 6)) + 1), or a range FROM:TO:STEP", "MM|RANGE",
         kPage | kSaved},
        TVK_ANALYSIS_OPTIONS,
    };
    return kOptions;
}

// Both kinds of band-pass take the port rows, since each has at least one vented chamber.
std::span<const DesignOption> BandPassDesignOptions() {
    static std::deque<std::string> texts;
    static const std::vector<DesignOption> kTable = WithBuildAndChain(BandPassOwnOptions(), true, texts);
    return kTable;
}

// No port rows here: the passive radiator takes the port's place.
std::span<const DesignOption> RadiatorDesignOptions() {
    static std::deque<std::string> texts;
    static const std::vector<DesignOption> kTable = WithBuildAndChain(RadiatorOwnOptions(), false, texts);
    return kTable;
}

// These rows have no rule of their own, so RangeOf finds their limits by name through ModelRuleOf.
// Renaming a row without renaming its rule would leave its range empty in the JSON, with no error.
// The analyses' rows at the end still carry their rules.
std::span<const DesignOption> BandPassOwnOptions() {
    static const DesignOption kOptions[] = {
        {"pmax", NumberOrRange, nullptr, "", "W", "installed amplifier power, W into 8 ohm, or a range FROM:TO:STEP",
         "W|RANGE", kPage | kSaved},
        {"flm", NumberOrRange, nullptr, "", "Hz", "lowest frequency of the music, Hz, or a range FROM:TO:STEP",
         "HZ|RANGE", kPage | kSaved},
        {"ra", NumberOrRange, nullptr, "0", "ohm", "resistance added in series, ohm, or a range FROM:TO:STEP",
         "OHM|RANGE", kPage | kSaved},
        {"order", Choice, nullptr, "4", "", "4: a sealed rear chamber and a vented front one; 6: both vented", "4|6",
         kPage | kSaved},
        {"vr", NumberOrRange, nullptr, "", "l", "rear chamber's volume, l, or a range FROM:TO:STEP", "L|RANGE",
         kPage | kSaved},
        {"vf", NumberOrRange, nullptr, "", "l", "front chamber's volume, l, or a range FROM:TO:STEP", "L|RANGE",
         kPage | kSaved},
        {"fb", NumberOrRange, nullptr, "", "Hz", "4th order: the front chamber's tuning, Hz, or a range FROM:TO:STEP",
         "HZ|RANGE", kPage | kSaved},
        {"fbr", NumberOrRange, nullptr, "", "Hz", "6th order: the rear chamber's tuning, Hz, or a range FROM:TO:STEP",
         "HZ|RANGE", kPage | kSaved},
        {"fbf", NumberOrRange, nullptr, "", "Hz", "6th order: the front chamber's tuning, Hz, or a range FROM:TO:STEP",
         "HZ|RANGE", kPage | kSaved},
        {"gain", NumberOrRange, nullptr, "", "dB",
         "4th order from targets: the peak's gain over the driver in an infinite baffle, dB (gives VR, VF, FB)",
         "DB|RANGE", kPage | kSaved},
        {"s", NumberOrRange, nullptr, "0.707", "",
         "with --gain: the passband's ripple parameter (0.707 a flat top, above it a ripple)", "S|RANGE",
         kPage | kSaved},
        {"ql", NumberOrRange, nullptr, kModelQlDefault, "", "the vented chambers' losses QL, or a range FROM:TO:STEP", "QL|RANGE",
         kPage | kSaved},
        {"dt", NumberOrRange, nullptr, "", "mm", "the (front) port's diameter, mm, or a range FROM:TO:STEP",
         "MM|RANGE", kPage | kSaved},
        {"dt-rear", NumberOrRange, nullptr, "", "mm",
         "6th order: the rear chamber's port diameter, mm (default: --dt), or a range FROM:TO:STEP", "MM|RANGE",
         kPage | kSaved},
        TVK_ANALYSIS_OPTIONS,
    };
    return kOptions;
}

// Limits come by name here too, and ModelRuleOf is given nothing but the name, so pmax, flm, ra,
// ql and fb get the same range as in the band-pass table. The default of --ql is likewise one
// constant for both. --cmp and --fp both start empty, as one is given in place of the other.
std::span<const DesignOption> RadiatorOwnOptions() {
    static const DesignOption kOptions[] = {
        {"pmax", NumberOrRange, nullptr, "", "W", "installed amplifier power, W into 8 ohm, or a range FROM:TO:STEP",
         "W|RANGE", kPage | kSaved},
        {"flm", NumberOrRange, nullptr, "", "Hz", "lowest frequency of the music, Hz, or a range FROM:TO:STEP",
         "HZ|RANGE", kPage | kSaved},
        {"ra", NumberOrRange, nullptr, "0", "ohm", "resistance added in series, ohm, or a range FROM:TO:STEP",
         "OHM|RANGE", kPage | kSaved},
        {"align", Choice, nullptr, "", "", "QB3, B4 or C4: VB and FB of the alignment, the radiator's mass as the port's",
         "TYPE", kPage | kSaved},
        {"vb", NumberOrRange, nullptr, "", "l", "box volume, l, or a range FROM:TO:STEP", "L|RANGE", kPage | kSaved},
        {"sp", NumberOrRange, nullptr, "", "cm2", "the radiator's piston area, cm2", "CM2|RANGE", kPage | kSaved},
        {"mmp", NumberOrRange, nullptr, "", "g", "the radiator's moving mass as sold, g", "G|RANGE", kPage | kSaved},
        {"cmp", NumberOrRange, nullptr, "", "mm/N", "the radiator's suspension compliance, mm/N", "MM/N|RANGE",
         kPage | kSaved},
        {"fp", NumberOrRange, nullptr, "", "Hz", "the radiator's free-air resonance, Hz, in place of --cmp",
         "HZ|RANGE", kPage | kSaved},
        {"qmp", NumberOrRange, nullptr, "", "", "the radiator's mechanical Q (default: lossless)", "Q|RANGE",
         kPage | kSaved},
        {"count", NumberOrRange, nullptr, "1", "", "how many identical radiators", "N|RANGE", kPage | kSaved},
        {"added-mass", NumberOrRange, nullptr, "", "g", "mass added to each radiator, g", "G|RANGE", kPage | kSaved},
        {"fb", NumberOrRange, nullptr, "", "Hz", "the tuning, Hz: the mass to add is worked out for it", "HZ|RANGE",
         kPage | kSaved},
        {"xmax-pr", NumberOrRange, nullptr, "", "mm", "the radiator's rated linear excursion, mm", "MM|RANGE",
         kPage | kSaved},
        {"ql", NumberOrRange, nullptr, kModelQlDefault, "", "the box losses QL, or a range FROM:TO:STEP", "QL|RANGE",
         kPage | kSaved},
        TVK_ANALYSIS_OPTIONS,
    };
    return kOptions;
}
#undef TVK_ANALYSIS_OPTIONS

std::span<const DesignOption> GraphOptions() { return kGraphOptions; }

// Compares names exactly, letter case included, and the rows above are named without dashes, so a
// caller strips those first. The result is null for an unknown name; otherwise it points into the
// table's own storage, not into the span, and stays good as long as the table does.
const DesignOption* OptionNamed(std::span<const DesignOption> table, std::string_view name) {
    const auto at = std::find_if(table.begin(), table.end(), [&](const DesignOption& o) { return o.name == name; });
    return at == table.end() ? nullptr : &*at;
}

namespace {

// The boxes, each a bit of a graph's set of boxes.
struct BoxName {
    std::string_view name;
    unsigned bit;
};
// Each box needs a bit of its own, as sets are made by or-ing them: reflex and band-pass together
// are 2 | 4 = 6. The order of kBoxNames is the order in which a graph's boxes are listed.
constexpr unsigned kClosedBox = 1, kReflexBox = 2, kBandPassBox = 4, kRadiatorBox = 8;
constexpr BoxName kBoxNames[] = {
    {"closed", kClosedBox}, {"reflex", kReflexBox}, {"bandpass", kBandPassBox}, {"radiator", kRadiatorBox}};

// A graph kind as the pages offer it, with the boxes whose designs have
// its quantity.
struct GraphOfBoxes {
    std::string_view name, label;
    unsigned boxes;
};

// Every box has each graph's quantity but these: a port's air speed only
// a box with a port, the radiators' excursion only a passive-radiator box.
std::vector<GraphOfBoxes> GraphsOfBoxes() {
    // Comes to 15 for the four boxes. A new box has to be added here as well as to kBoxNames, or
    // the unrestricted graphs would not be offered for it.
    constexpr unsigned kEveryBox = kClosedBox | kReflexBox | kBandPassBox | kRadiatorBox;
    const std::pair<GraphKind, unsigned> kOnly[] = {
        {GraphKind::PortSpeed, kReflexBox | kBandPassBox},
        {GraphKind::RadiatorExcursion, kRadiatorBox},
    };
    std::vector<GraphOfBoxes> all;
    // Starts from all boxes and narrows the set where the kind's name matches an entry of kOnly:
    // port speed ends at 6, radiator excursion at 8, the rest stay at 15. The name and label are
    // views, so the choices' text must outlive the returned list.
    for (const GraphKindChoice& k : GraphKindChoices()) {
        unsigned boxes = kEveryBox;
        for (const auto& [kind, only] : kOnly)
            if (k.name == GraphKindName(kind)) boxes = only;
        all.push_back({k.name, k.label, boxes});
    }
    return all;
}

// The values an input takes, in words: the archive's rule, or the new
// boxes' own.
std::string RangeOf(const DesignOption& o) {
    // A row's own rule wins, so the reflex box's fb shows the archive's limits although the same
    // name may have a rule among the new boxes. An option without either gives an empty string,
    // which the JSON carries as it is.
    if (o.rule) return o.rule->Range();
    if (const NumberRule* r = ModelRuleOf(o.name)) return r->Range();
    return "";
}

}  // namespace

std::string DesignOptionsJson() {
    using Json = nlohmann::json;
    // Both arrays are indexed by the enum's integer value. They must list the names in the order
    // of OptionType and OptionGroup and grow with them; otherwise options are mislabelled or the
    // index runs past the end.
    constexpr const char* kTypes[] = {"number", "number-or-range", "choice", "proportion", "flag", "form"};
    constexpr const char* kGroups[] = {"box", "analyses", "build", "chain", "graph"};
    const auto table = [&](std::span<const DesignOption> options) {
        Json list = Json::array();
        // The pairs in braces each begin with a string, which makes the library build an object
        // from them and not an array of arrays. Comparing the masked bits with 0 gives true or
        // false in the JSON instead of the bit's number.
        for (const DesignOption& o : options)
            list.push_back({{"name", o.name},
                            {"type", kTypes[int(o.type)]},
                            {"form", o.type_name},
                            {"group", kGroups[int(o.group)]},
                            {"default", o.default_text},
                            {"unit", o.unit},
                            {"help", o.help},
                            {"range", RangeOf(o)},
                            {"repeats", (o.uses & kRepeats) != 0},
                            {"saved", (o.uses & kSaved) != 0}});
        return list;
    };
    Json graphs = Json::array();
    for (const GraphOfBoxes& g : GraphsOfBoxes()) {
        // Made an array from the start, because a default Json is null and would be written so if
        // no box matched. For port speed, 6 & 2 and 6 & 4 are not zero, which gives reflex and
        // bandpass.
        Json boxes = Json::array();
        for (const BoxName& b : kBoxNames)
            if (g.boxes & b.bit) boxes.push_back(b.name);
        graphs.push_back({{"name", g.name}, {"label", g.label}, {"boxes", boxes}});
    }
    // How the pages cut a value for reading, as the command's listings do.
    const auto rule = [](const ReadingRule& r) { return Json{{"figures", r.figures}, {"decimals", r.decimals}}; };
    // An object sorts its keys by name, so the rules lose their order here; the option tables,
    // graphs and results are arrays and keep theirs.
    Json reading = Json::object();
    for (const ReadingRule& r : ReadingRules()) reading[std::string(r.name)] = rule(r);
    // What each key of a design's results is, as the listings word it.
    Json results = Json::array();
    for (const ResultLabel& l : ResultLabels()) {
        Json boxes = Json::array();
        // Bit i stands for the i-th entry of ResultBoxNames, whose order therefore matters: a mask
        // of 5 has bits 0 and 2 set and gives the first and third names. This mask is read by that
        // list, not by kBoxNames.
        for (size_t i = 0; i < ResultBoxNames().size(); ++i)
            if (l.boxes & (1u << i)) boxes.push_back(ResultBoxNames()[i]);
        results.push_back({{"name", l.name}, {"unit", l.unit}, {"words", l.words}, {"boxes", boxes}, {"when", l.when}});
    }
    // "other" is the reading rule for names that are not under "rules", so a page needs no rule of
    // its own for them.
    const Json all{{"reading", {{"rules", reading}, {"other", rule(EveryOtherReading())}}},
                   {"results", results},
                   {"closed", table(ClosedDesignOptions())},
                   {"reflex", table(ReflexDesignOptions())},
                   {"bandpass", table(BandPassDesignOptions())},
                   {"radiator", table(RadiatorDesignOptions())},
                   {"graph", table(GraphOptions())},
                   {"graphs", graphs}};
    // An indent of -1 puts everything on one line, and false leaves UTF-8 characters unescaped.
    // With `replace`, bytes that are not valid UTF-8 become the replacement character; the
    // library's default handler would throw instead.
    return all.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace tvk::service
