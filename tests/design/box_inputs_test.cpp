// What a box holds beyond one driver and one round port, read from the
// options' texts: the build each text gives, written back, and the
// refusal of every bad text, naming the option and the bound.
#include "design/box_inputs.h"

#include <gtest/gtest.h>

namespace tvk {
namespace {

// The texts as "name=text ...", the flag by its name alone.
BoxInputTexts Texts(std::string_view given) {
    BoxInputTexts t;
    while (!given.empty()) {
        // With no blank left, find gives npos: substr then takes the whole rest and `given`
        // becomes empty, which ends the loop. "drivers=2 isobaric" yields "drivers=2" first, then
        // "isobaric".
        const size_t blank = given.find(' ');
        const std::string_view item = given.substr(0, blank);
        given = blank == std::string_view::npos ? "" : given.substr(blank + 1);
        const size_t eq = item.find('=');
        const std::string_view name = item.substr(0, eq);
        // The npos check is needed because npos + 1 wraps to 0, so a bare "isobaric" would
        // otherwise get its own name as its text.
        const std::string text(eq == std::string_view::npos ? "" : item.substr(eq + 1));
        // An item whose name matches none of these lines is dropped without a word, so a new
        // option needs its line here before a row can use it.
        if (name == "drivers") t.drivers = text;
        if (name == "wiring") t.wiring = text;
        if (name == "ports") t.ports = text;
        if (name == "slot") t.slot = text;
        if (name == "end") t.end = text;
        if (name == "isobaric") t.isobaric = true;
    }
    return t;
}

struct Case {
    BoxInputTexts texts;
    const char* answer;  // the build as JSON, or "refused " and the message
};

// Folds both outcomes into one string so that a single column of the table can expect either; the
// "refused " prefix cannot be mistaken for JSON, which opens with a brace.
std::string Answer(const BoxInputTexts& texts) {
    const Result<BoxBuild, Refusal> b = ReadBoxBuild(texts);
    return b ? BoxBuildJson(*b) : "refused " + b.why().Message();
}

TEST(BoxInputs, TextsGiveTheBuildOrTheRefusal) {
    // The first two rows give the same "{}": a value equal to its default is left out of the JSON,
    // even when typed.
    const Case table[] = {
        {{}, "{}"},
        {Texts("drivers=1 wiring=parallel ports=1 end=flanged"), "{}"},
        {Texts("drivers=2 wiring=series"), R"({"drivers": 2, "wiring": "series"})"},
        {Texts("drivers=2 isobaric"), R"({"drivers": 2, "isobaric": true})"},
        {Texts("ports=3 slot=200x50 end=both-flanged"), R"({"ports": 3, "slot": "200x50", "end": "both-flanged"})"},
        {Texts("slot=120.5X40"), R"({"slot": "120.5x40"})"},
        {Texts("drivers=0"), "refused --drivers: the number of drivers must be a whole number from 1 to 16 (0 given)"},
        {Texts("drivers=17"), "refused --drivers: the number of drivers must be a whole number from 1 to 16 (17 given)"},
        {Texts("drivers=1.5"), "refused --drivers: the number of drivers must be a whole number from 1 to 16 (1.5 given)"},
        {Texts("drivers=two"), "refused --drivers: the number of drivers must be a number"},
        {Texts("wiring=star"), "refused --wiring: expected parallel|series"},
        {Texts("ports=-1"), "refused --ports: the number of ports must be a number"},
        {Texts("slot=200x0"), "refused --slot: each side of the slot must be above 0 and at most 5000 mm (0 given)"},
        {Texts("slot=200"), "refused --slot: expected WxH in mm, as --slot 200x50"},
        {Texts("slot=x50"), "refused --slot: each side of the slot must be a number"},
        {Texts("end=open"), "refused --end: expected flanged|free|both-flanged"},
    };
    for (const Case& c : table) EXPECT_EQ(Answer(c.texts), c.answer) << c.texts.drivers << c.texts.slot;
}

// All six options are given values other than the defaults, so one lost on the way out or back
// would fall to its default and make the two JSON texts differ.
TEST(BoxInputs, SavedOptionsReadBackToTheSameBuild) {
    const BoxInputTexts typed = Texts("drivers=3 wiring=series ports=2 slot=180x45 end=free isobaric");
    const BoxBuild build = *ReadBoxBuild(typed);
    BoxInputTexts again;
    for (const auto& [name, text] : BoxBuildOptions(build)) {
        if (name == "drivers") again.drivers = text;
        if (name == "wiring") again.wiring = text;
        // The flag is saved as the text "true", not by its name alone as Texts takes it, so it is
        // turned back into a bool here.
        if (name == "isobaric") again.isobaric = text == "true";
        if (name == "ports") again.ports = text;
        if (name == "slot") again.slot = text;
        if (name == "end") again.end = text;
    }
    EXPECT_EQ(BoxBuildJson(*ReadBoxBuild(again)), BoxBuildJson(build));
}

TEST(BoxInputs, PortsOfASlotLeaveTheDiameterAside) {
    const BoxBuild build = *ReadBoxBuild(Texts("ports=2 slot=200x50 end=free"));
    const PortGeometry p = PortsOf(build, 75, 120);
    EXPECT_EQ(p.count, 2);
    EXPECT_EQ(p.DT, 0);
    EXPECT_EQ(p.W, 200);
    EXPECT_EQ(p.H, 50);
    EXPECT_EQ(p.LT, 120);
    EXPECT_EQ(p.ends, PortEnds::BothFree);
    // The same call without a slot gives back the 75, so the 0 above comes from the slot and not
    // from the argument being ignored.
    EXPECT_EQ(PortsOf(*ReadBoxBuild({}), 75, 120).DT, 75);
}

}  // namespace
}  // namespace tvk
