#include "design/input_rules.h"

#include <array>
#include <limits>

#include "design/chain_rules.h"
#include "domain/vented_box.h"

namespace tvk {

namespace {

constexpr double kNone = std::numeric_limits<double>::infinity();

// A bound's words: taken or not, as the range says it and as a refusal.
std::string LowWords(bool taken, bool refused) { return refused ? (taken ? "below " : "at most ") : (taken ? "at least " : "above "); }
std::string HighWords(bool taken, bool refused) { return refused ? (taken ? "above " : "at least ") : (taken ? "at most " : "below "); }

bool HasLowest(const NumberRule& b) { return b.lowest != -kNone; }
bool HasHighest(const NumberRule& b) { return b.highest != kNone; }

std::string WithUnit(std::string text, std::string_view unit) {
    return unit.empty() ? text : text + " " + std::string(unit);
}

// --- The bounds that follow the driver --------------------------------------

// A closed box only raises the driver's resonance: an FC at or below FS
// would need a volume below 0, infinite at FS itself.
bool AboveResonance(float v, const DriverRecord& d, float) { return v > d.FS; }
// The port must leave at least a tenth of the cone's area.
bool PortWideEnough(float v, const DriverRecord& d, float share) { return !(v * v < d.DE * d.DE / share); }
// A resistance that leaves no positive total series resistance has no
// physical meaning: the level and the excursion divide by it.
float TotalResistance(float v, const DriverRecord& d) { return d.RE + v; }

constexpr DriverBound kAboveFs{"", "FS", "the driver's resonance FS", false, 0, AboveResonance};
constexpr float kLeastDtShare = 10.0f;  // DT^2 at least DE^2 / 10
constexpr DriverBound kPortArea{"DT^2", "DE^2 /", "", true, kLeastDtShare, PortWideEnough};

float StartingQL(const DriverRecord&, int) { return kStartingQL; }
// By the formula in the table's default text, DE = 200 mm gives sqrt(6666.7) = 81.6, cut to 81,
// plus 1: 82 mm, which PortWideEnough takes.
float NewDesignPort(const DriverRecord& d, int place) { return DefaultPortDiameter(d.DE, place); }

constexpr double kHighestFlm = 20000;  // Hz
constexpr double kLeastQL = 2;
constexpr double kHighestFB = 200;     // Hz
constexpr double kThickestWall = 200;  // mm

constexpr NumberRule Above(std::string_view words, double lowest, std::string_view unit = "") {
    return {words, unit, lowest, false, kNone, false};
}
constexpr NumberRule AtLeast(std::string_view words, double lowest, std::string_view unit = "") {
    return {words, unit, lowest, true, kNone, false};
}
constexpr NumberRule Unbounded(std::string_view words) { return {words, "", -kNone, false, kNone, false}; }

constexpr InputRule kPmaxNotZero{"PMAX", "--pmax", Unbounded("the installed power"), "", "", true, true};
constexpr InputRule kFlm{"FLM", "--flm", {"the lowest music frequency", "Hz", -kNone, false, kHighestFlm, true}, "", ""};
constexpr InputRule kClosedRa{"RA", "--ra", Above("RE + RA", 0), "", "0", false, false, "RE + RA", TotalResistance};

constexpr std::array<InputRule, 5> kClosedRules{{
    kPmaxNotZero,
    kFlm,
    {"FC", "--fc", Unbounded("the box resonance"), "", "", true, false, "", nullptr, &kAboveFs, ReasonForm::Must,
     "(a closed box only raises it: at or below FS the volume would be below 0)"},
    {"VB", "--vb", Unbounded("the box volume"), "", "", true, true},
    kClosedRa,
}};

constexpr std::array<InputRule, 7> kReflexRules{{
    {"PMAX", "--pmax", Above("the installed power", 0), "", ""},
    kFlm,
    {"RA", "--ra", Above("RE + RA", 0), "", "0", true, false, "RE + RA", TotalResistance},
    {"QL", "--ql", Above("QL", kLeastQL), " QL TROPPO BASSO ! ", "5", true, false, "", nullptr, nullptr,
     ReasonForm::Must, "(QL too low)", StartingQL},
    {"VB", "--vb", Above("the box volume", 0), "", ""},
    {"FB", "--fb", {"the tuning frequency", "Hz", 0, false, kHighestFB, true}, " FREQ. FB FUORI GAMMA ! ", ""},
    // A negative diameter is no diameter at all and is refused as too small.
    {"DT", "--dt", AtLeast("the port diameter", 0), " DIAMETRO TROPPO PICCOLO ! ", "INT(sqrt(DE^2 / 6)) + 1 mm", true,
     false, "", nullptr, &kPortArea, ReasonForm::Verdict, "too small", NewDesignPort},
}};

// No field of the programs asks them: only the commands and forms of the
// analyses do.
constexpr std::array<InputRule, 6> kAnalysisRules{{
    {"XLIN", "--xlin", Above("the rated linear excursion", 0, "mm"), "", "", false},
    {"PE", "--pe", Above("the rated power", 0, "W"), "", "", false},
    {"LE", "--le", Above("the voice-coil inductance", 0, "mH"), "", "", false},
    {"WALL", "--wall", {"the wall thickness", "mm", 0, true, kThickestWall, true}, "", "18", false},
    {"RATIO", "--ratio", Above("each part of H:W:D", 0), "", "1.618:1:0.618", false, false, "each part"},
    {"DRIVER_VOLUME", "--driver-volume", AtLeast("the driver's volume", 0, "dmc"), "", "0", false},
}};

}  // namespace

std::string DriverBound::Words(bool refused, bool in_reason) const {
    std::string words(quantity.empty() ? "" : std::string(quantity) + " ");
    words += LowWords(taken, refused);
    words += in_reason && !bound_in_reason.empty() ? bound_in_reason : bound;
    if (number != 0) {
        words += ' ';
        words += NumberText(number);
    }
    return words;
}

bool InputRule::Takes(float v, const DriverRecord& d) const {
    if (not_zero) return v != 0.0f;
    const float q = bounded ? bounded(v, d) : v;
    const NumberRule& b = bounds;
    if (HasLowest(b) && !(b.lowest_taken ? q >= float(b.lowest) : q > float(b.lowest))) return false;
    if (HasHighest(b) && !(b.highest_taken ? q <= float(b.highest) : q < float(b.highest))) return false;
    return !driver_bound || driver_bound->holds(v, d, driver_bound->number);
}

// The range's unit follows an upper bound only: a field shows its unit
// beside it, and "above 0" reads the same in any.
std::string InputRule::Range() const {
    const NumberRule& b = bounds;
    std::string range(lead.empty() ? "" : std::string(lead) + " ");
    if (not_zero) return range + "not 0";
    if (HasLowest(b)) range += LowWords(b.lowest_taken, false) + NumberText(b.lowest);
    if (HasHighest(b))
        range += (HasLowest(b) ? ", " : "") + WithUnit(HighWords(b.highest_taken, false) + NumberText(b.highest), b.unit);
    if (driver_bound) range += (HasLowest(b) || HasHighest(b) ? " and " : "") + driver_bound->Words(false, false);
    return range;
}

std::string InputRule::Reason() const {
    const NumberRule& b = bounds;
    const std::string words(b.words);
    if (not_zero) return words + " may not be 0";
    if (form == ReasonForm::Verdict) {
        // Each bound as it was broken: "below 0, or DT^2 below DE^2 / 10".
        std::string broken;
        if (HasLowest(b)) broken += LowWords(b.lowest_taken, true) + NumberText(b.lowest);
        if (HasHighest(b)) broken += (broken.empty() ? "" : ", or ") + HighWords(b.highest_taken, true) + NumberText(b.highest);
        if (driver_bound) broken += (broken.empty() ? "" : ", or ") + driver_bound->Words(true, true);
        return words + " is " + std::string(note) + " (" + WithUnit(broken, b.unit) + ")";
    }
    std::string reason;
    if (HasLowest(b) && HasHighest(b)) {
        reason = words + " must lie " +
                 (b.lowest_taken && b.highest_taken
                      ? "from " + NumberText(b.lowest) + " to " + NumberText(b.highest)
                      : LowWords(b.lowest_taken, false) + NumberText(b.lowest) + " and " +
                            HighWords(b.highest_taken, false) + NumberText(b.highest));
        reason = WithUnit(reason, b.unit);
    } else if (HasLowest(b)) {
        // A bound taken is said by the values below it.
        reason = WithUnit(words + (b.lowest_taken ? " may not be below " : " must be above ") + NumberText(b.lowest), b.unit);
    } else if (HasHighest(b)) {
        reason = WithUnit(words + (b.highest_taken ? " may not be above " : " must be below ") + NumberText(b.highest), b.unit);
    } else if (driver_bound) {
        reason = words + " must be " + driver_bound->Words(false, true);
    }
    return note.empty() ? reason : reason + " " + std::string(note);
}

std::span<const InputRule> AnalysisInputRules() { return kAnalysisRules; }
const InputRule& RuleOf(AnalysisInput input) { return kAnalysisRules[size_t(input)]; }

std::span<const InputRule> ClosedInputRules() { return kClosedRules; }
std::span<const InputRule> ReflexInputRules() { return kReflexRules; }
const InputRule& RuleOf(ClosedInput input) { return kClosedRules[size_t(input)]; }
const InputRule& RuleOf(ReflexInput input) { return kReflexRules[size_t(input)]; }

std::optional<Refusal> Check(const InputRule& rule, float v, const DriverRecord& d) {
    if (rule.Takes(v, d)) return std::nullopt;
    return rule.Refused();
}

}  // namespace tvk
