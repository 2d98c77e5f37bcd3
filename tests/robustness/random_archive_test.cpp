// Drivers of any content, as a damaged or foreign archive may hold them:
// the programs never show, print or store an infinite or undefined number,
// whatever the record, and always reach a hand-over or their next question.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "archive/driver_record.h"
#include "programs/tvkarch/tvkarch.h"
#include "programs/tvkclose/tvkclose.h"
#include "programs/tvkreflx/tvkreflx.h"
#include "tests/support/memory/test_platform.h"

namespace tvk {
namespace {

// A record 1 with the right code, a printable model and sixteen values
// drawn from a wide range of magnitudes and signs (zeros included).
DriverRecord RandomDriver(std::mt19937& rng) {
    std::uniform_int_distribution<int> exponent(-12, 12), sign(0, 3), letter('A', 'Z');
    std::uniform_real_distribution<float> mantissa(1.0f, 10.0f);
    DriverRecord d;
    ClearDriver(d, kKeepNothing);
    d.code = 1;
    d.model.clear();
    for (int i = 0; i < 20; ++i) d.model += char(letter(rng));
    for (auto field : kRecordValues) {
        int s = sign(rng);
        float v = s == 0 ? 0.0f : mantissa(rng) * std::pow(10.0f, float(exponent(rng)));
        d.*field = s == 1 ? -v : v;
    }
    return d;
}

// Number to text writes an infinity or an undefined value as "inf" or
// "nan"; no text of the programs holds these letters in lower case.
bool HoldsNoUndefinedNumber(const std::string& text) {
    return text.find("nan") == std::string::npos && text.find("inf") == std::string::npos;
}

struct Program {
    const char* name;
    std::function<int(Platform&)> run;
    std::string keys;  // a whole project on driver 1
};

TEST(AnyDriver, NoUndefinedNumberReachesScreenOrPrinter) {
    const Program programs[] = {
        {"TVKCLOSE", RunTvkclose,
         "1{Enter}s{Enter}100{Enter}30{Enter}v{Enter}40{Enter}.5{Enter}1{Enter}{Enter}2{Enter}x4{Enter}10{Enter}"
         "{Enter}{Enter}{Enter}{Enter}{Enter}6{Enter}{Esc}"},
        {"TVKREFLX", RunTvkreflx,
         "1{Enter}s{Enter}100{Enter}20{Enter}0{Enter}2{Enter}{Enter}4{Enter}4{Enter}x4{Enter}6{Enter}{Enter}x"
         "3{Enter}10{Enter}2{Enter}{Up}{Esc}"},
        {"TVKARCH", RunTvkarch, "2{Enter}1{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}"
                                "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}s{Enter}"
                                "s{Enter}{Esc}4{Enter}{Enter}{Enter}{Enter}2{Enter}{Enter}0{Enter}"},
    };
    std::mt19937 rng(20261222);
    for (int round = 0; round < 150; ++round) {
        const DriverRecord d = RandomDriver(rng);
        for (const Program& prog : programs) {
            TestPlatform t(prog.keys);
            t.archive.bytes.assign(10 * kRecordSize, 0);
            uint8_t rec[kRecordSize];
            EncodeRecord(d, rec, 0);
            t.archive.Write(1, rec);
            bool clean = true;
            t.keyboard.on_wait = [&](size_t) { clean = clean && HoldsNoUndefinedNumber(t.Screen()); };
            const std::string outcome = RunUntilStop([&] { return prog.run(t.platform); });
            EXPECT_TRUE(outcome == "handover TVKMENU" || outcome == "keys exhausted") << prog.name << " " << outcome;
            EXPECT_TRUE(clean) << prog.name << " round " << round << "\n" << t.Screen();
            EXPECT_TRUE(HoldsNoUndefinedNumber(t.printer.All())) << prog.name << " round " << round;
            // Whatever was stored reads back as finite numbers.
            for (long n = 1; n * kRecordSize <= long(t.archive.bytes.size()); ++n) {
                DriverRecord back = DecodeRecord(&t.archive.bytes[size_t(n - 1) * kRecordSize]);
                for (auto field : kRecordValues) ASSERT_TRUE(std::isfinite(back.*field)) << prog.name;
            }
        }
    }
}

}  // namespace
}  // namespace tvk
