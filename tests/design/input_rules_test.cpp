// The rules of the designers' inputs at their bounds, for a driver of RE
// 6 ohm, FS 40 Hz and DE 200 mm (a port below 63.25 mm is too narrow).
#include "design/input_rules.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace tvk {
namespace {

// Just the values the rules look up in the driver are set: RE for the RA rule, FS for FC and DE
// for DT.
DriverRecord Driver200() {
    DriverRecord d;
    d.RE = 6;
    d.DE = 200;
    d.FS = 40;
    return d;
}

// The nearest float on either side tells a strict bound from an inclusive one. Above(0) is the
// smallest positive float, and Above(20000) is about 20000.002, so a rule that is off by the bound
// itself is caught.
float Above(float v) { return std::nextafter(v, std::numeric_limits<float>::infinity()); }
float Below(float v) { return std::nextafter(v, -std::numeric_limits<float>::infinity()); }

// Each rule with a value just inside and just outside each of its bounds,
// and the refusal of the values outside, word for word as the command and
// the workbench give it.
struct Bounds {
    // The rule is held by reference, so the row tests the table's own entry.
    const InputRule& rule;
    std::vector<float> taken, refused;
    const char* message;
};

// The same name can carry different bounds in different designers: an installed power of -50 is
// taken for the closed box and refused for the reflex box. -0.0f compares equal to 0, so a rule
// against 0 has to refuse it too. With RE 6 an RA of -5.99 leaves 0.01 ohm and is taken, while -6
// leaves exactly 0 and is refused.
TEST(InputRules, EachRuleAtItsBoundsAndItsRefusal) {
    const Bounds cases[] = {
        // The closed-box field refuses only 0.
        {RuleOf(ClosedInput::PMAX), {-50, Above(0)}, {0, -0.0f}, "--pmax: the installed power may not be 0"},
        {RuleOf(ClosedInput::FLM), {20000, -5}, {Above(20000)}, "--flm: the lowest music frequency may not be above 20000 Hz"},
        {RuleOf(ClosedInput::FC), {Above(40)}, {40, 0},
         "--fc: the box resonance must be above the driver's resonance FS (a closed box only raises it: at or below "
         "FS the volume would be below 0)"},
        {RuleOf(ClosedInput::VB), {-1, Above(0)}, {-0.0f}, "--vb: the box volume may not be 0"},
        {RuleOf(ClosedInput::RA), {-5.99f}, {-6, -7}, "--ra: RE + RA must be above 0"},
        {RuleOf(ReflexInput::PMAX), {Above(0)}, {0, -50}, "--pmax: the installed power must be above 0"},
        {RuleOf(ReflexInput::FLM), {20000}, {Above(20000)}, "--flm: the lowest music frequency may not be above 20000 Hz"},
        {RuleOf(ReflexInput::RA), {-5.99f}, {-6}, "--ra: RE + RA must be above 0"},
        {RuleOf(ReflexInput::QL), {Above(2)}, {2}, "--ql: QL must be above 2 (QL too low)"},
        {RuleOf(ReflexInput::VB), {Above(0)}, {0}, "--vb: the box volume must be above 0"},
        {RuleOf(ReflexInput::FB), {Above(0), 200}, {0, Above(200)},
         "--fb: the tuning frequency must lie above 0 and at most 200 Hz"},
        // 63.25^2 = 4000.6 against 200^2 / 10; a negative diameter is refused
        // however wide its square.
        {RuleOf(ReflexInput::DT), {63.25f}, {63.24f, 0, -64},
         "--dt: the port diameter is too small (below 0, or DT^2 below DE^2 / 10)"},
        {RuleOf(AnalysisInput::XLIN), {Above(0)}, {0}, "--xlin: the rated linear excursion must be above 0 mm"},
        {RuleOf(AnalysisInput::PE), {Above(0)}, {0}, "--pe: the rated power must be above 0 W"},
        {RuleOf(AnalysisInput::LE), {Above(0)}, {0}, "--le: the voice-coil inductance must be above 0 mH"},
        {RuleOf(AnalysisInput::WALL), {0, 200}, {Below(0), Above(200)}, "--wall: the wall thickness must lie from 0 to 200 mm"},
        {RuleOf(AnalysisInput::RATIO), {Above(0)}, {0}, "--ratio: each part of H:W:D must be above 0"},
        {RuleOf(AnalysisInput::DRIVER_VOLUME), {0}, {Below(0)}, "--driver-volume: the driver's volume may not be below 0 dmc"},
    };
    const DriverRecord d = Driver200();
    for (const Bounds& c : cases) {
        for (const float v : c.taken) {
            // std::to_string prints six decimals, so Above(0) shows as 0.000000 in the trace; the
            // option and the word "takes" or "refuses" tell such rows apart.
            SCOPED_TRACE(std::string(c.rule.option) + " takes " + std::to_string(v));
            EXPECT_TRUE(c.rule.Takes(v, d));
            // Takes and Check are two ways to ask the same question, and a caller may use either,
            // so they have to agree on every value.
            EXPECT_FALSE(Check(c.rule, v, d).has_value());
        }
        for (const float v : c.refused) {
            SCOPED_TRACE(std::string(c.rule.option) + " refuses " + std::to_string(v));
            EXPECT_FALSE(c.rule.Takes(v, d));
            const std::optional<Refusal> refused = Check(c.rule, v, d);
            // The optional is dereferenced on the next line. ASSERT leaves the whole test, so the
            // remaining cases are not tried after a failure here.
            ASSERT_TRUE(refused.has_value());
            EXPECT_EQ(refused->Message(), c.message);
        }
    }
}

// The ranges as the forms and /api/options show them.
TEST(InputRules, EachRangeInWords) {
    // The wording must follow the kind of bound: "above" excludes it, "at least" and "at most"
    // include it. In these rows a unit is shown only where there is an upper bound.
    const std::pair<const InputRule&, const char*> cases[] = {
        {RuleOf(ClosedInput::PMAX), "not 0"},
        {RuleOf(ClosedInput::FLM), "at most 20000 Hz"},
        {RuleOf(ClosedInput::FC), "above FS"},
        {RuleOf(ClosedInput::VB), "not 0"},
        {RuleOf(ClosedInput::RA), "RE + RA above 0"},
        {RuleOf(ReflexInput::PMAX), "above 0"},
        {RuleOf(ReflexInput::QL), "above 2"},
        {RuleOf(ReflexInput::FB), "above 0, at most 200 Hz"},
        {RuleOf(ReflexInput::DT), "at least 0 and DT^2 at least DE^2 / 10"},
        {RuleOf(AnalysisInput::XLIN), "above 0"},
        {RuleOf(AnalysisInput::WALL), "at least 0, at most 200 mm"},
        {RuleOf(AnalysisInput::RATIO), "each part above 0"},
        {RuleOf(AnalysisInput::DRIVER_VOLUME), "at least 0"},
    };
    // The option is added to the output because several rows share the same words, such as "above
    // 0".
    for (const auto& [rule, range] : cases) EXPECT_EQ(rule.Range(), range) << rule.option;
}

TEST(InputRules, TheRaRuleFollowsTheDriversResistance) {
    // With the 6 ohm of Driver200 an RA of -3.2 would leave 2.8 ohm and be taken. Lowering RE
    // shows that the bound moves with the driver.
    DriverRecord d = Driver200();
    d.RE = 3.2f;
    EXPECT_TRUE(RuleOf(ReflexInput::RA).Takes(-3, d));
    // Both numbers are the same float literal, one negated, so the sum is exactly 0 and lands on
    // the bound itself.
    EXPECT_FALSE(RuleOf(ReflexInput::RA).Takes(-3.2f, d));
}

// The defaults have to pass their own rules: QL 5 is above 2, and a port of 82 mm is above the
// 63.25 mm needed for DE 200.
TEST(InputRules, DefaultsOfANewReflexDesign) {
    const DriverRecord d = Driver200();
    EXPECT_EQ(RuleOf(ReflexInput::QL).default_value(d, 0), 5.0f);
    EXPECT_EQ(RuleOf(ReflexInput::DT).default_value(d, 0), 82.0f);  // INT(81.65) + 1
    // A null default_value marks an input without a default, so callers must test it before
    // calling it.
    EXPECT_EQ(RuleOf(ReflexInput::VB).default_value, nullptr);
}

// A form lists the rules as they are: every one named, with its range and
// its reason; the hints are the Italian ones of the variant form.
TEST(InputRules, TheTablesListEveryInputOnce) {
    for (const auto& rules : {ClosedInputRules(), ReflexInputRules()}) {
        for (size_t i = 0; i < rules.size(); ++i) {
            EXPECT_FALSE(rules[i].Range().empty()) << rules[i].name;
            EXPECT_FALSE(rules[i].Reason().empty()) << rules[i].name;
            // A copy is lowered because the rule's own name must stay as it is for the comparisons
            // below.
            std::string lower(rules[i].name);
            // The cast matters: std::tolower is undefined for a negative char other than EOF.
            for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
            // The option is tied to the name, PMAX to --pmax, so renaming one in the table without
            // the other fails here.
            EXPECT_EQ(rules[i].option, "--" + lower);
            // Starting at i + 1 compares each pair once and no rule with itself. Names have to
            // differ within one table only; PMAX stands in both.
            for (size_t j = i + 1; j < rules.size(); ++j) EXPECT_NE(rules[i].name, rules[j].name);
        }
    }
    // The hints are compared with their leading and trailing spaces, which are part of the text.
    EXPECT_EQ(RuleOf(ReflexInput::QL).hint, " QL TROPPO BASSO ! ");
    EXPECT_EQ(RuleOf(ReflexInput::FB).hint, " FREQ. FB FUORI GAMMA ! ");
    EXPECT_EQ(RuleOf(ReflexInput::DT).hint, " DIAMETRO TROPPO PICCOLO ! ");
    // This flag is separate from Takes: the RA rule itself refuses -6 above, yet it is marked as
    // one that the form's field does not enforce.
    EXPECT_FALSE(RuleOf(ClosedInput::RA).field_refuses);
}

}  // namespace
}  // namespace tvk
