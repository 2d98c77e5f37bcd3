// The rules of the designers' inputs at their bounds, for a driver of RE
// 6 ohm and DE 200 mm (a port below 63.25 mm is too narrow).
#include "design/input_rules.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>

namespace tvk {
namespace {

DriverRecord Driver200() {
    DriverRecord d;
    d.RE = 6;
    d.DE = 200;
    return d;
}

struct Bound {
    const InputRule& rule;
    float value;
    bool taken;
};

TEST(InputRules, EachRuleAtItsBounds) {
    const Bound bounds[] = {
        {RuleOf(ClosedInput::PMAX), 0, false},
        {RuleOf(ClosedInput::PMAX), -50, true},  // the closed-box field refuses only 0
        {RuleOf(ClosedInput::FLM), 20000, true},
        {RuleOf(ClosedInput::FLM), std::nextafter(20000.0f, 1e9f), false},
        {RuleOf(ClosedInput::FC), 0, false},
        {RuleOf(ClosedInput::VB), -0.0f, false},
        {RuleOf(ClosedInput::RA), -6, false},
        {RuleOf(ClosedInput::RA), -5.99f, true},
        {RuleOf(ReflexInput::PMAX), 0, false},
        {RuleOf(ReflexInput::PMAX), -50, false},
        {RuleOf(ReflexInput::RA), -6, false},
        {RuleOf(ReflexInput::QL), 2, false},
        {RuleOf(ReflexInput::QL), std::nextafter(2.0f, 3.0f), true},
        {RuleOf(ReflexInput::VB), 0, false},
        {RuleOf(ReflexInput::FB), 0, false},
        {RuleOf(ReflexInput::FB), 200, true},
        {RuleOf(ReflexInput::FB), std::nextafter(200.0f, 300.0f), false},
        {RuleOf(ReflexInput::DT), 63.25f, true},   // 63.25^2 = 4000.6 against 4000
        {RuleOf(ReflexInput::DT), 63.24f, false},  // 3999.3
        {RuleOf(ReflexInput::DT), -64, false},     // a negative diameter, wide as its square is
        {RuleOf(ReflexInput::DT), 0, false},
    };
    const DriverRecord d = Driver200();
    for (const Bound& b : bounds) {
        SCOPED_TRACE(std::string(b.rule.option) + " " + std::to_string(b.value));
        EXPECT_EQ(b.rule.Takes(b.value, d), b.taken);
        const std::optional<Refusal> refused = Check(b.rule, b.value, d);
        EXPECT_EQ(refused.has_value(), !b.taken);
        if (refused) {
            EXPECT_EQ(refused->Message(), std::string(b.rule.option) + ": " + std::string(b.rule.reason));
        }
    }
}

TEST(InputRules, TheRaRuleFollowsTheDriversResistance) {
    DriverRecord d = Driver200();
    d.RE = 3.2f;
    EXPECT_TRUE(RuleOf(ReflexInput::RA).Takes(-3, d));
    EXPECT_FALSE(RuleOf(ReflexInput::RA).Takes(-3.2f, d));
}

TEST(InputRules, DefaultsOfANewReflexDesign) {
    const DriverRecord d = Driver200();
    EXPECT_EQ(RuleOf(ReflexInput::QL).default_value(d, 0), 5.0f);
    EXPECT_EQ(RuleOf(ReflexInput::DT).default_value(d, 0), 82.0f);  // INT(81.65) + 1
    EXPECT_EQ(RuleOf(ReflexInput::VB).default_value, nullptr);
}

// A form lists the rules as they are: every one named, with its range and
// its reason; the hints are the Italian ones of the variant form.
TEST(InputRules, TheTablesListEveryInputOnce) {
    for (const auto& rules : {ClosedInputRules(), ReflexInputRules()}) {
        for (size_t i = 0; i < rules.size(); ++i) {
            EXPECT_FALSE(rules[i].range.empty()) << rules[i].name;
            EXPECT_FALSE(rules[i].reason.empty()) << rules[i].name;
            std::string lower(rules[i].name);
            for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
            EXPECT_EQ(rules[i].option, "--" + lower);
            for (size_t j = i + 1; j < rules.size(); ++j) EXPECT_NE(rules[i].name, rules[j].name);
        }
    }
    EXPECT_EQ(RuleOf(ReflexInput::QL).hint, " QL TROPPO BASSO ! ");
    EXPECT_EQ(RuleOf(ReflexInput::FB).hint, " FREQ. FB FUORI GAMMA ! ");
    EXPECT_EQ(RuleOf(ReflexInput::DT).hint, " DIAMETRO TROPPO PICCOLO ! ");
    EXPECT_FALSE(RuleOf(ClosedInput::RA).field_refuses);
}

}  // namespace
}  // namespace tvk
