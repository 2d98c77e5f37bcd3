// One table of refused inputs, run on both roads: typed into the
// designer's field (TVKCLOSE's box fields, TVKREFLX's input panel and
// variant form) and given to `tarvek closed/reflex`.  The field beeps and
// shows the rule's hint; the command exits 1 with the rule's reason.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "design/input_rules.h"
#include "programs/tvkclose/closed_box_design.h"
#include "programs/tvkclose/design_steps.h"
#include "programs/tvkreflx/flows.h"
#include "programs/tvkreflx/reflex_design.h"
#include "tests/tarvek_cli/design_fixture.h"

namespace tvk::cli::test {
namespace {

// Driver 3 of the sample archive: RE 5.8 ohm, DE 168 mm (a port below
// 53.2 mm is too narrow).
constexpr const char* kChosen = "3{Enter}s{Enter}";
// TVKREFLX's variant form after a B4 design, at its first field (QL).
constexpr const char* kVariantForm = "100{Enter}30{Enter}0{Enter}2{Enter}{Enter}1{Enter}";

struct RefusedCase {
    const char* what;
    const InputRule* rule;
    std::string keys;               // after the driver choice, up to and with the refused value
    std::vector<std::string> args;  // after "tarvek"
};

const std::vector<RefusedCase>& Cases() {
    static const std::vector<RefusedCase> cases = {
        {"closed PMAX 0", &RuleOf(ClosedInput::PMAX), "0{Enter}",
         {"closed", "3", "--pmax", "0", "--flm", "30", "--vb", "40"}},
        {"closed FLM above 20 kHz", &RuleOf(ClosedInput::FLM), "50{Enter}20001{Enter}",
         {"closed", "3", "--pmax", "50", "--flm", "20001", "--vb", "40"}},
        {"closed FC 0", &RuleOf(ClosedInput::FC), "50{Enter}30{Enter}f{Enter}0{Enter}",
         {"closed", "3", "--pmax", "50", "--flm", "30", "--fc", "0"}},
        {"closed VB 0", &RuleOf(ClosedInput::VB), "50{Enter}30{Enter}v{Enter}0{Enter}",
         {"closed", "3", "--pmax", "50", "--flm", "30", "--vb", "0"}},
        {"reflex PMAX negative", &RuleOf(ReflexInput::PMAX), "-5{Enter}",
         {"reflex", "3", "--pmax", "-5", "--flm", "30", "--align", "B4"}},
        {"reflex FLM above 20 kHz", &RuleOf(ReflexInput::FLM), "100{Enter}20001{Enter}",
         {"reflex", "3", "--pmax", "100", "--flm", "20001", "--align", "B4"}},
        {"reflex RE + RA 0", &RuleOf(ReflexInput::RA), "100{Enter}30{Enter}-5.8{Enter}",
         {"reflex", "3", "--pmax", "100", "--flm", "30", "--ra", "-5.8", "--align", "B4"}},
        {"reflex QL 2", &RuleOf(ReflexInput::QL), std::string(kVariantForm) + "2{Enter}",
         {"reflex", "3", "--pmax", "100", "--flm", "30", "--align", "B4", "--ql", "2"}},
        {"reflex VB 0", &RuleOf(ReflexInput::VB), std::string(kVariantForm) + "{Enter}0{Enter}",
         {"reflex", "3", "--pmax", "100", "--flm", "30", "--ql", "5", "--vb", "0", "--fb", "40"}},
        {"reflex FB above 200 Hz", &RuleOf(ReflexInput::FB), std::string(kVariantForm) + "{Enter}{Enter}201{Enter}",
         {"reflex", "3", "--pmax", "100", "--flm", "30", "--ql", "5", "--vb", "40", "--fb", "201"}},
        {"reflex DT too narrow", &RuleOf(ReflexInput::DT), std::string(kVariantForm) + "{Enter}{Enter}{Enter}53{Enter}",
         {"reflex", "3", "--pmax", "100", "--flm", "30", "--align", "B4", "--dt", "53"}},
        {"reflex DT negative", &RuleOf(ReflexInput::DT), std::string(kVariantForm) + "{Enter}{Enter}{Enter}-40{Enter}",
         {"reflex", "3", "--pmax", "100", "--flm", "30", "--align", "B4", "--dt", "-40"}},
    };
    return cases;
}

bool IsClosed(const RefusedCase& c) { return c.args.front() == "closed"; }

// The beeps of the designer after `keys`, until they run out, and its screen.
struct DesignerRun {
    int beeps = 0;
    std::string screen;
    std::optional<Failure> failure;  // what reached the error trap
};

DesignerRun RunClosed(const testing::TempDir& dir, const std::string& keys) {
    TestPlatform t(keys);
    SampleArchive(dir, t.archive);
    auto w = std::make_unique<ClosedBoxDesign>(t.platform);
    w->pi = ComputePi();
    w->archive.Open(t.platform.settings, 0);
    try {
        if (ChooseDriver(*w) == Step::BoxChoice) (void)ChooseBox(*w);
    } catch (const KeysExhausted&) {
    } catch (const Failure& f) {
        return {t.Beeps(), t.Screen(), f};
    }
    return {t.Beeps(), t.Screen(), std::nullopt};
}

DesignerRun RunReflex(const testing::TempDir& dir, const std::string& keys) {
    TestPlatform t(keys);
    SampleArchive(dir, t.archive);
    auto w = std::make_unique<ReflexDesign>(t.platform);
    w->pi = ComputePi();
    w->archive.Open(t.platform.settings, 0);
    Flow flow = Flow::DriverChoice;
    try {
        for (;;) {
            switch (flow) {
                case Flow::DriverChoice: flow = DrawFirstScreen(*w); break;
                case Flow::DriverCode: flow = ChooseDriver(*w); break;
                case Flow::ProjectInputs: flow = EditProjectInputs(*w); break;
                case Flow::AlignmentMenu: flow = RunAlignmentMenu(*w); break;
                case Flow::VariantsMenu: flow = RunVariantsMenu(*w); break;
                default: return {t.Beeps(), t.Screen(), std::nullopt};
            }
        }
    } catch (const KeysExhausted&) {
    }
    return {t.Beeps(), t.Screen(), std::nullopt};
}

// The keys up to the refused value, without it.
std::string KeysBefore(const RefusedCase& c) {
    const std::string& k = c.keys;
    const size_t last = k.rfind("{Enter}", k.size() - 8);
    return last == std::string::npos ? "" : k.substr(0, last + 7);
}

TEST(RefusalRoads, TheFieldAndTheCommandRefuseTheSameValueWithTheSameRule) {
    testing::TempDir dir;
    for (const RefusedCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        const auto run = [&](const std::string& keys) {
            return IsClosed(c) ? RunClosed(dir, kChosen + keys) : RunReflex(dir, kChosen + keys);
        };
        const DesignerRun before = run(KeysBefore(c));
        const DesignerRun refused = run(c.keys);
        EXPECT_EQ(refused.beeps, before.beeps + 1) << refused.screen;
        if (!c.rule->hint.empty()) {
            EXPECT_NE(refused.screen.find(c.rule->hint), std::string::npos) << refused.screen;
        }

        const Outcome o = Tarvek(dir, c.args);
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.err, "tarvek " + c.args.front() + ": " + c.rule->Refused().Message() + "\n");
        EXPECT_EQ(o.out, "");
    }
}

// The closed-box designer takes any added resistance and the box then fails
// in the computation; the command refuses it beforehand, as the reflex
// designer's field does.
TEST(RefusalRoads, ClosedBoxWithNoPositiveSeriesResistance) {
    testing::TempDir dir;
    const std::pair<const char*, int> kCases[] = {{"-5.8", kDivisionByZero}, {"-7", kIllegalFunctionCall}};
    for (const auto& [ra, number] : kCases) {
        SCOPED_TRACE(ra);
        const DesignerRun run = RunClosed(dir, std::string(kChosen) + "50{Enter}30{Enter}v{Enter}40{Enter}" + ra + "{Enter}");
        ASSERT_TRUE(run.failure);
        EXPECT_EQ(run.failure->number, number);
        EXPECT_EQ(run.failure->place, 300);  // the added resistance
        const Outcome o = Tarvek(dir, {"closed", "3", "--pmax", "50", "--flm", "30", "--vb", "40", "--ra", ra});
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.err, "tarvek closed: --ra: RE + RA must be above 0\n");
    }
}

}  // namespace
}  // namespace tvk::cli::test
