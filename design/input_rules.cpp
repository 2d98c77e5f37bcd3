#include "design/input_rules.h"

#include <array>

#include "domain/vented_box.h"

namespace tvk {

namespace {

constexpr float kHighestFlm = 20000.0f;   // Hz
constexpr float kLeastQL = 2.0f;          // QL must lie above it
constexpr float kHighestFB = 200.0f;      // Hz
constexpr float kLeastDtShare = 10.0f;    // DT^2 at least DE^2 / 10

bool NotZero(float v, const DriverRecord&) { return v != 0.0f; }
// A closed box only raises the driver's resonance: an FC at or below FS
// would need a volume below 0, infinite at FS itself.
bool AboveResonance(float v, const DriverRecord& d) { return v > d.FS; }
bool AboveZero(float v, const DriverRecord&) { return v > 0.0f; }
bool FlmInRange(float v, const DriverRecord&) { return v <= kHighestFlm; }
// A resistance that leaves no positive total series resistance has no
// physical meaning: the level and the excursion divide by it.
bool TotalResistanceAboveZero(float v, const DriverRecord& d) { return d.RE + v > 0.0f; }
bool QlAboveLeast(float v, const DriverRecord&) { return v > kLeastQL; }
bool FbInRange(float v, const DriverRecord&) { return v > 0.0f && v <= kHighestFB; }
// The port must leave at least a tenth of the cone's area; a negative
// diameter is no diameter at all and is refused as too small.
bool PortWideEnough(float v, const DriverRecord& d) { return !(v < 0.0f || v * v < d.DE * d.DE / kLeastDtShare); }

float StartingQL(const DriverRecord&, int) { return kStartingQL; }
float NewDesignPort(const DriverRecord& d, int place) { return DefaultPortDiameter(d.DE, place); }

constexpr InputRule kPmaxNotZero{"PMAX", "--pmax", "not 0", "the installed power may not be 0", "", "", true, NotZero};
constexpr InputRule kFlm{"FLM", "--flm", "at most 20000 Hz",
                         "the lowest music frequency may not be above 20000 Hz", "", "", true, FlmInRange};
constexpr InputRule kClosedRa{"RA", "--ra", "RE + RA above 0", "RE + RA must be above 0", "", "0", false,
                              TotalResistanceAboveZero};

constexpr std::array<InputRule, 5> kClosedRules{{
    kPmaxNotZero,
    kFlm,
    {"FC", "--fc", "above FS", "the box resonance must be above the driver's resonance FS (a closed box only raises it: at or below FS the volume would be below 0)", "", "", true, AboveResonance},
    {"VB", "--vb", "not 0", "the box volume may not be 0", "", "", true, NotZero},
    kClosedRa,
}};

constexpr std::array<InputRule, 7> kReflexRules{{
    {"PMAX", "--pmax", "above 0", "the installed power must be above 0", "", "", true, AboveZero},
    kFlm,
    {"RA", "--ra", "RE + RA above 0", "RE + RA must be above 0", "", "0", true, TotalResistanceAboveZero},
    {"QL", "--ql", "above 2", "QL must be above 2 (QL too low)", " QL TROPPO BASSO ! ", "5", true, QlAboveLeast,
     StartingQL},
    {"VB", "--vb", "above 0", "the box volume must be above 0", "", "", true, AboveZero},
    {"FB", "--fb", "above 0, at most 200 Hz", "the tuning frequency must lie above 0 and at most 200 Hz",
     " FREQ. FB FUORI GAMMA ! ", "", true, FbInRange},
    {"DT", "--dt", "at least 0 and DT^2 at least DE^2 / 10",
     "the port diameter is too small (below 0, or DT^2 below DE^2 / 10)", " DIAMETRO TROPPO PICCOLO ! ",
     "INT(sqrt(DE^2 / 6)) + 1 mm", true, PortWideEnough, NewDesignPort},
}};

constexpr float kThickestWall = 200.0f;  // mm

bool NotNegative(float v, const DriverRecord&) { return v >= 0.0f; }
bool WallInRange(float v, const DriverRecord&) { return v >= 0.0f && v <= kThickestWall; }

// No field of the programs asks them: only the commands and forms of the
// analyses do.
constexpr std::array<InputRule, 6> kAnalysisRules{{
    {"XLIN", "--xlin", "above 0", "the rated linear excursion must be above 0 mm", "", "", false, AboveZero},
    {"PE", "--pe", "above 0", "the rated power must be above 0 W", "", "", false, AboveZero},
    {"LE", "--le", "above 0", "the voice-coil inductance must be above 0 mH", "", "", false, AboveZero},
    {"WALL", "--wall", "at least 0, at most 200 mm", "the wall thickness must lie from 0 to 200 mm", "", "18",
     false, WallInRange},
    {"RATIO", "--ratio", "each part above 0", "each part of H:W:D must be above 0", "", "1.618:1:0.618", false,
     AboveZero},
    {"DRIVER_VOLUME", "--driver-volume", "at least 0", "the driver's volume may not be below 0 dmc", "", "0",
     false, NotNegative},
}};

}  // namespace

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
