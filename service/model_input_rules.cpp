/*
 * Keeps the bounds of the model inputs in one constant table and looks them up by name. No number
 * is checked here: the caller gets the rule and applies it. The pointer handed out leads into the
 * table itself, so it stays valid for the whole run and must not be freed.
 */
#include "service/model_input_rules.h"

#include <limits>

namespace tvk::service {

namespace {

// Every finite number is below infinity, so an entry with this as its upper bound has no ceiling;
// ql is the one that uses it.
constexpr double kNone = std::numeric_limits<double>::infinity();

// Above 0 and below a bound no real box comes near, so that a slip of a
// digit is told rather than designed.
constexpr ModelInputRule kRules[] = {
    {"pmax", {"the installed power", "W", 0, false, 100000, true}},
    {"flm", {"the lowest frequency of the music", "Hz", 0, false, 1000, true}},
    {"ra", {"the resistance added in series", "ohm", 0, true, 1000, true}},
    {"vr", {"the rear chamber's volume", "l", 0, false, 10000, true}},
    {"vf", {"the front chamber's volume", "l", 0, false, 10000, true}},
    {"vb", {"the box volume", "l", 0, false, 10000, true}},
    {"fb", {"the tuning", "Hz", 0, false, 1000, true}},
    {"fbr", {"the rear chamber's tuning", "Hz", 0, false, 1000, true}},
    {"fbf", {"the front chamber's tuning", "Hz", 0, false, 1000, true}},
    {"dt", {"the port diameter", "mm", 0, false, 1000, true}},
    {"dt-rear", {"the rear chamber's port diameter", "mm", 0, false, 1000, true}},
    {"ql", {"the box losses QL", "", 0, false, kNone, false}},
    {"gain", {"the band-pass's gain", "dB", -40, true, 40, true}},
    {"s", {"the passband's ripple parameter s", "", 0, false, 10, true}},
    {"sp", {"the radiator's piston area", "cm2", 0, false, 100000, true}},
    {"mmp", {"the radiator's moving mass", "g", 0, false, 100000, true}},
    {"cmp", {"the radiator's compliance", "mm/N", 0, false, 1000, true}},
    {"fp", {"the radiator's free-air resonance", "Hz", 0, false, 1000, true}},
    {"qmp", {"the radiator's mechanical Q", "", 0, false, 1000, true}},
    {"count", {"the number of radiators", "", 1, true, 16, true, true}},
    {"added-mass", {"the mass added to each radiator", "g", 0, true, 100000, true}},
    {"xmax-pr", {"the radiator's linear excursion", "mm", 0, false, 1000, true}},
};

}  // namespace

// Names match exactly, case included: "dt-rear" is found, "--dt-rear" and "DT" are not.
const NumberRule* ModelRuleOf(std::string_view name) {
    for (const ModelInputRule& r : kRules)
        if (r.name == name) return &r.rule;
    // A misspelt name ends here just like an input without bounds, so the caller must test for
    // null and cannot tell the two apart.
    return nullptr;
}

}  // namespace tvk::service
