// The signal chain of a design as options: added one by one, repeated in
// JSON, kept in a saved design's options and made again from them, and the
// amplifier's drive by voltage or by power.
#include "design/signal_chain.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace tvk {
namespace {

// Returns a value, so it must use EXPECT: gtest's ASSERT macros need a void function. A refused
// option therefore fails the test but the rest are still added, and the caller goes on with
// whatever chain resulted. Names work with or without the leading dashes; the tests below use
// both.
SignalChain ChainOf(std::initializer_list<ChainOption> options) {
    SignalChain chain;
    for (const auto& [name, text] : options) {
        const Result<void, Refusal> added = AddChainOption(chain, name, text);
        // The streamed text is evaluated only when the expectation fails, so why() is not asked of
        // an option that was accepted.
        EXPECT_TRUE(added.ok()) << name << " " << text << ": " << added.why().Message();
    }
    return chain;
}

// A sealed sub as built: a protective high-pass, its Linkwitz transform,
// two equalisers, the car's cabin and the amplifier's voltage, given in no
// particular order.
SignalChain SealedSub() {
    return ChainOf({{"--peq", "60:2:-3"},
                    {"--volts", "20"},
                    {"--linkwitz", "45:0.9:25:0.707"},
                    {"--room", "30:10"},
                    {"--highpass", "butterworth:2:15"},
                    {"--peq", "120:4:2"}});
}

TEST(SignalChain, RepeatedInJsonInTheSignalsOrder) {
    EXPECT_EQ(ChainJson({}), "{}");
    const std::string json = ChainJson(SealedSub());
    // The order is fixed by the signal path, not by the calls: the high-pass was given fifth and
    // comes out first. The two equalisers keep their order among themselves and share one array,
    // and volts is a bare number while the others are strings.
    EXPECT_EQ(json,
              R"({"highpass": "butterworth:2:15", "linkwitz": "45:0.9:25:0.707", "peq": ["60:2:-3", "120:4:2"], )"
              R"("room": "30:10", "volts": 20})");
    // With no callback and exceptions off, malformed text gives a discarded value instead of a
    // throw, so a bad format shows up as a plain failed expectation.
    EXPECT_FALSE(nlohmann::json::parse(json, nullptr, false).is_discarded());
    // A single equaliser is still written as an array, so a reader of the JSON meets one type for
    // peq.
    EXPECT_EQ(ChainJson(ChainOf({{"peq", "50:10:6"}})), R"({"peq": ["50:10:6"]})");
}

TEST(SignalChain, SavedAndMadeAgainWithAndWithoutItsFilter) {
    const SignalChain sub = SealedSub();
    const std::vector<ChainOption> saved = ChainOptions(sub);
    // Saved names carry no dashes, and each equaliser is an entry of its own rather than a joined
    // list.
    const std::vector<ChainOption> expected{{"highpass", "butterworth:2:15"}, {"linkwitz", "45:0.9:25:0.707"},
                                            {"peq", "60:2:-3"},               {"peq", "120:4:2"},
                                            {"room", "30:10"},                {"volts", "20"}};
    EXPECT_EQ(saved, expected);

    // A saved design's other options are its own, not the chain's.
    std::vector<ChainOption> file = saved;
    // One foreign option goes before the chain's own and one after, so skipping them has to work
    // at both ends.
    file.insert(file.begin(), {"pmax", "100"});
    file.push_back({"align", "B4"});
    const Result<SignalChain, Refusal> again = ChainFromOptions(file);
    // Fatal, because the result is dereferenced on the next lines.
    ASSERT_TRUE(again.ok()) << again.why().Message();
    EXPECT_EQ(ChainOptions(*again), saved);
    EXPECT_EQ(InputSections(again->filters).size(), InputSections(sub.filters).size());

    // The same design without its high-pass.
    std::vector<ChainOption> unfiltered;
    for (const ChainOption& o : saved)
        if (o.first != "highpass") unfiltered.push_back(o);
    const Result<SignalChain, Refusal> bare = ChainFromOptions(unfiltered);
    ASSERT_TRUE(bare.ok());
    EXPECT_FALSE(bare->filters.high_pass);
    // The second-order high-pass accounts for exactly one input section, so leaving it out lowers
    // the count by one and keeps the others.
    EXPECT_EQ(InputSections(bare->filters).size(), InputSections(sub.filters).size() - 1);
    // Options that all belong to something else are no error: the result is a chain with nothing
    // in it.
    EXPECT_TRUE(ChainFromOptions(std::vector<ChainOption>{{"pmax", "100"}})->empty());
}

TEST(SignalChain, RefusalsOfOptionsLeaveTheChainAsItWas) {
    struct Case {
        ChainOption second;
        const char* message;
    };
    // The first two rows repeat an option the starting chain already holds, even with another
    // value. The third may be repeated but has a gain out of range. The last shows that adding one
    // option refuses an unknown name, where ChainFromOptions skips pmax and align.
    const Case table[] = {
        {{"--highpass", "bessel:2:20"}, "--highpass: given more than once (only --peq may be repeated)"},
        {{"--volts", "10"}, "--volts: given more than once (only --peq may be repeated)"},
        {{"--peq", "60:2:-30"}, "--peq: the gain DB must be from -24 to 24 dB (-30 given)"},
        {{"--xover", "80"}, "--xover: not an option of the signal chain"},
    };
    for (const Case& c : table) {
        // A fresh chain for each row, so one refusal cannot affect the next.
        SignalChain chain = ChainOf({{"--highpass", "butterworth:2:20"}, {"--volts", "20"}});
        const std::string before = ChainJson(chain);
        const Result<void, Refusal> added = AddChainOption(chain, c.second.first, c.second.second);
        ASSERT_FALSE(added.ok()) << c.second.first;
        EXPECT_EQ(added.why().Message(), c.message);
        EXPECT_EQ(ChainJson(chain), before);
    }
    const Result<SignalChain, Refusal> bad = ChainFromOptions(std::vector<ChainOption>{{"room", "30:99"}});
    ASSERT_FALSE(bad.ok());
    // The option was given as "room" but is reported in its command-line spelling.
    EXPECT_EQ(bad.why().input, "--room");
}

TEST(SignalChain, TheDriveByVoltageOrByPowerIntoEightOhm) {
    const SignalChain by_volts = ChainOf({{"--volts", "2.83"}});
    EXPECT_EQ(DriveOf(by_volts, std::nullopt)->volts, 2.83);
    // An empty chain takes its voltage from the power: the square root of 50 W times 8 ohm is 20
    // V.
    EXPECT_NEAR(DriveOf({}, 50.0)->volts, 20, 1e-12);
    struct Refused {
        // Held by reference, so the chains must outlive the table; both are named objects declared
        // before it.
        const SignalChain& chain;
        std::optional<double> pmax;
        const char* message;
    };
    const SignalChain none;
    const Refused table[] = {
        {by_volts, 100.0, "--volts: give either --volts or --pmax, not both"},
        {none, std::nullopt, "--pmax: give the amplifier's power (--pmax W into 8 ohm) or its voltage (--volts V)"},
        {none, 0.0, "--pmax: the installed power must be above 0"},
        {none, -50.0, "--pmax: the installed power must be above 0"},
    };
    for (const Refused& r : table) {
        const Result<AmplifierDrive, Refusal> drive = DriveOf(r.chain, r.pmax);
        ASSERT_FALSE(drive.ok());
        EXPECT_EQ(drive.why().Message(), r.message);
    }
}

}  // namespace
}  // namespace tvk
