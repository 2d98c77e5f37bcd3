// tarvek closed gives, value for value and bit for bit, what TVKCLOSE holds
// for its result panel after the same keys; a range gives what the single
// runs give.
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <sstream>
#include <streambuf>

#include "programs/tarvek_cli/closed_command.h"
#include "programs/tvkclose/closed_box_design.h"
#include "programs/tvkclose/design_steps.h"
#include "service/value_range.h"
#include "tests/tarvek_cli/design_fixture.h"

namespace tvk::cli::test {
namespace {

using namespace tvk::service;

// Runs `closed` in the test process through Tarvek and judges what it prints and returns. The
// expected values come from three places: the box that TVKCLOSE's own steps leave after the same
// keys, the command's single runs set against its ranges, and fixed statuses and messages. Nearly
// every test fills a temporary folder with SampleArchive before the first run, because the command
// reads its drivers there. Inputs stay text throughout, so the keys and the options carry exactly
// the same digits.
struct ClosedCase {
    std::string code, pmax, flm, choice, size, ra;
};

// `choice` says what `size` is: "v" makes it a volume, passed as --vb, and "f" a resonance, passed
// as --fc. The second case thus becomes --fc 80, the first --vb 40.
const ClosedCase kCases[] = {
    {"1", "100", "30", "v", "40", ".5"},
    {"2", "50", "25", "f", "80", "0"},
    {"3", "200", "20", "v", "12.5", "1.2"},
    {"4", "30", "60", "f", "41", "0"},   // the excursion peak above FLM
    {"5", "400", "15", "v", "250", "0.3"},
};

// Pairs each JSON key with the member holding the same value in TVKCLOSE's box, so one loop
// compares the whole panel. A value missing here is not compared.
constexpr std::pair<const char*, float ClosedBox::*> kPanel[] = {
    {"PMAX", &ClosedBox::PMAX}, {"FLM", &ClosedBox::FLM},   {"VB", &ClosedBox::VB},     {"VBF", &ClosedBox::VBF},
    {"FC", &ClosedBox::FC},     {"FCF", &ClosedBox::FCF},   {"FXM", &ClosedBox::FXM},   {"FXMF", &ClosedBox::FXMF},
    {"XMAX", &ClosedBox::XMAX}, {"XMF", &ClosedBox::XMF},   {"QTC", &ClosedBox::QTC},   {"QTCF", &ClosedBox::QTCF},
    {"QMC", &ClosedBox::QMC},   {"QMCF", &ClosedBox::QMCF}, {"QEC", &ClosedBox::QEC},   {"QECF", &ClosedBox::QECF},
    {"RA", &ClosedBox::RA},     {"SPLA", &ClosedBox::SPLA},
};

// TVKCLOSE's box after the driver choice and the box fields.
ClosedBox DesignerBox(const testing::TempDir& dir, const ClosedCase& c) {
    // The whole session is queued before any step runs, and the two steps below consume it in this
    // order. A field added to or moved in the form needs the same change here, or later texts land
    // in the wrong prompts.
    TestPlatform t(c.code + "{Enter}s{Enter}" + c.pmax + "{Enter}" + c.flm + "{Enter}" + c.choice + "{Enter}" +
                   c.size + "{Enter}" + c.ra + "{Enter}");
    SampleArchive(dir, t.archive);
    auto w = std::make_unique<ClosedBoxDesign>(t.platform);
    // The steps are called directly, so what they rely on is set up by hand: pi, and the archive
    // opened before a driver is chosen from it.
    w->pi = ComputePi();
    w->archive.Open(t.platform.settings, 0);
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value. A wrong step is recorded as a failure and the box is still returned.
    EXPECT_EQ(ChooseDriver(*w), Step::BoxChoice);
    EXPECT_EQ(ChooseBox(*w), Step::Menu);
    return w->box;
}

TEST(ClosedCommand, EqualsTheDesignerBitForBit) {
    for (const ClosedCase& c : kCases) {
        SCOPED_TRACE("driver " + c.code + " " + c.choice + " " + c.size);
        testing::TempDir dir;
        // This call must come before Tarvek: it also fills `dir` with the sample archive that the
        // command then reads.
        const ClosedBox box = DesignerBox(dir, c);
        const Outcome o = Tarvek(dir, {"closed", c.code, "--pmax", c.pmax, "--flm", c.flm,
                                       c.choice == "f" ? "--fc" : "--vb", c.size, "--ra", c.ra, "--json"});
        ASSERT_EQ(o.status, 0) << o.err;
        // Comparing bit patterns allows no tolerance and, unlike ==, tells 0 from -0.
        for (const auto& [name, value] : kPanel) EXPECT_EQ(JsonBits(o.out, name), Bits(box.*value)) << name;
    }
}

TEST(ClosedCommand, ARangeGivesTheSingleRuns) {
    testing::TempDir dir;
    MemoryRecordFile unused;
    SampleArchive(dir, unused);
    struct Case {
        std::string option, range, key;
        size_t steps;
    };
    // `steps` counts both ends: 10:30:2.5 gives (30 - 10) / 2.5 + 1 = 9 designs, and 20:100:40
    // gives 20, 60 and 100.
    const Case kRanges[] = {
        {"--vb", "10:30:2.5", "VB", 9}, {"--fc", "45:95:10", "FC", 6}, {"--pmax", "20:100:40", "PMAX", 3},
        {"--flm", "20:40:10", "FLM", 3}, {"--ra", "0:1:0.5", "RA", 3},
    };
    for (const Case& c : kRanges) {
        SCOPED_TRACE(c.option);
        // Every input typed, the one ranged in its place.
        std::vector<std::string> args = {"closed", "2", "--pmax", "80", "--flm", "30", "--vb", "20", "--xlin", "5"};
        // Builds the command line for a range or for one value, so both runs differ in that text
        // alone. An option already in `args` has its value replaced; --fc takes over the place of
        // --vb at 6 and 7, because the two exclude each other; --ra, which is not in `args`, is
        // appended.
        const auto typed = [&](const std::string& value) {
            std::vector<std::string> a = args;
            const auto at = std::find(a.begin(), a.end(), c.option);
            if (at != a.end()) *(at + 1) = value;
            if (c.option == "--fc") a[6] = "--fc";
            if (c.option == "--fc") a[7] = value;
            if (at == a.end() && c.option != "--fc") a.insert(a.end(), {c.option, value});
            a.push_back("--json");
            return a;
        };
        const Outcome ranged = Tarvek(dir, typed(c.range));
        ASSERT_EQ(ranged.status, 0) << ranged.err;
        const std::vector<std::string> rows = JsonLines(ranged.out);
        ASSERT_EQ(rows.size(), c.steps) << ranged.out;
        for (const std::string& row : rows) {
            // The closing quote and colon belong to the search text, so that "VB" does not match
            // "VBF".
            const std::string at = "\"" + c.key + "\": ";
            const size_t p = row.find(at) + at.size();
            // The value is cut from the row as printed, up to the next comma, and typed back. The
            // single run can match only if the printed digits read back to the same number.
            const std::string value = row.substr(p, row.find(',', p) - p);
            const Outcome single = Tarvek(dir, typed(value));
            EXPECT_EQ(single.out, row + "\n") << value;
        }
    }
}

// A range is counted in the decimals typed: every step is the value typed
// alone, and TO is the last step when the steps meet it.
TEST(ClosedCommand, ARangeStepsInTheDecimalsTyped) {
    testing::TempDir dir;
    MemoryRecordFile unused;
    SampleArchive(dir, unused);
    const Outcome ranged = Tarvek(dir, {"closed", "2", "--pmax", "80", "--flm", "30", "--vb", "20:30:0.1", "--json"});
    ASSERT_EQ(ranged.status, 0) << ranged.err;
    const std::vector<std::string> rows = JsonLines(ranged.out);
    ASSERT_EQ(rows.size(), 101u);
    // Every 25th row is enough of a sample: i = 0, 25, 50, 75 and 100, both ends included.
    for (size_t i = 0; i < rows.size(); i += 25) {
        // Builds the decimal from an integer, so no rounding enters: i = 25 gives "225", then
        // "22.5". The point fits at position 2 because 200 to 300 always has three digits.
        const std::string typed = std::to_string(200 + i).insert(2, ".");
        const Outcome single = Tarvek(dir, {"closed", "2", "--pmax", "80", "--flm", "30", "--vb", typed, "--json"});
        EXPECT_EQ(single.out, rows[i] + "\n") << typed;
    }
    // The last step must be exactly 30; adding a binary 0.1 a hundred times would let rounding
    // errors build up.
    EXPECT_EQ(JsonBits(rows.back(), "VB"), Bits(30.0f));

    // Each VB of the table is written as typed: 11.9, never 11.900001.
    const Outcome table = Tarvek(dir, {"closed", "2", "--pmax", "80", "--flm", "30", "--vb", "5:50:0.1"});
    ASSERT_EQ(table.status, 0) << table.err;
    std::istringstream lines(table.out);
    std::string line;
    std::getline(lines, line);  // the driver
    std::getline(lines, line);  // the names
    // Counting in whole tenths keeps the expected text exact over all 451 rows.
    for (int tenths = 50; tenths <= 500; ++tenths) {
        ASSERT_TRUE(std::getline(lines, line)) << tenths;
        std::istringstream cells(line);
        std::string pmax, flm, vb;
        cells >> pmax >> flm >> vb;
        // A whole number is expected without a decimal: 119 gives "11.9", 120 gives "12".
        const std::string typed = std::to_string(tenths / 10) + (tenths % 10 ? "." + std::to_string(tenths % 10) : "");
        EXPECT_EQ(vb, typed);
    }
    EXPECT_FALSE(std::getline(lines, line)) << line;
}

// The forms of a range: exponents, a step down, a range of one value; the
// count is exact, TO included when the steps meet it.
TEST(ValueRange, CountsAndValuesInTheDecimalsTyped) {
    struct Case {
        const char* text;
        long count;
        float first, last;
    };
    // Binary arithmetic would miscount some of these: in doubles (0.3 - 0.1) / 0.1 comes out just
    // below 2, and cutting it to 1 would lose the last of the three values.
    const Case cases[] = {
        {"20:30:0.1", 101, 20.0f, 30.0f},
        {"1e1:2e1:5", 3, 10.0f, 20.0f},
        {"0.3:0.1:-0.1", 3, 0.3f, 0.1f},
        {"-1:1:0.25", 9, -1.0f, 1.0f},
        {"7:7:3", 1, 7.0f, 7.0f},
        {"10:20:3", 4, 10.0f, 19.0f},  // 20 is not met
        {"0.000001:0.000003:0.000001", 3, 0.000001f, 0.000003f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Result<ValueRange> read = ValueRange::Read("--vb", c.text);
        ASSERT_TRUE(read) << read.why().text;
        const ValueRange& r = *read;
        // Holds for 7:7:3 too: the form typed makes it a range, not the number of values.
        EXPECT_TRUE(r.ranged());
        EXPECT_EQ(r.count(), c.count);
        EXPECT_EQ(r.At(0), c.first);
        EXPECT_EQ(r.At(r.count() - 1), c.last);
    }
    EXPECT_FALSE(ValueRange::Read("--vb", "1:2:0.000000000000000001"));
    const Result<ValueRange> most = ValueRange::Read("--vb", "1:100000:1");  // 100,000 designs: the most a range gives
    EXPECT_TRUE(most) << most.why().text;
    // Starting from 0 adds one value to the range above, 100001 in all, the first count past the
    // limit.
    const Result<ValueRange> beyond = ValueRange::Read("--vb", "0:100000:1");
    EXPECT_FALSE(beyond);
    EXPECT_EQ(beyond.why().text, "--vb: more than 100000 steps");
}

// A stream that takes no byte: its failure stays for the caller to see.
TEST(ClosedCommand, AFailedOutputIsLeftFailed) {
    // Both ways into the buffer are closed, single characters through overflow and blocks through
    // xsputn, so the output fails whichever way it is written.
    struct Refusing : std::streambuf {
        int_type overflow(int_type) override { return traits_type::eof(); }
        std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
    };
    testing::TempDir dir;
    MemoryRecordFile unused;
    SampleArchive(dir, unused);
    for (bool json : {false, true}) {
        // A new buffer and stream for each format, since a stream once bad stays bad and would
        // make the second round pass by itself.
        Refusing refusing;
        std::ostream out(&refusing);
        std::ostringstream err;
        ClosedOptions o;
        o.archive = dir / "ARCHIVE";
        o.code = 2;
        o.pmax = "80";
        o.flm = "30";
        // A range, so there are more rows to write after the first write has failed.
        o.vb = "10:20:1";
        o.json = json;
        // Called directly because Tarvek supplies string streams of its own, which would accept
        // the output.
        RunClosed(o, out, err);
        EXPECT_TRUE(out.bad()) << json;
    }
}

// A driver that lacks what the design divides by is named with what it
// lacks, before any input that its missing values would make impossible
// (without RE, RE + RA is no longer above 0).
TEST(ClosedCommand, ADriverWithoutItsValuesIsNamedWithWhatItLacks) {
    testing::TempDir dir;
    MemoryRecordFile unused;
    SampleArchive(dir, unused);
    // Driver 7 has neither QMS, QES nor QTS, so none can be worked out from the others; driver 8
    // has all three but no RE.
    testing::WriteFile(dir / "bare.csv",
                       "code,model,DE,CMS,FS,QTS,RE,QMS,QES,MS,VAS,SPL,BL\n"
                       "7,BARE,168,0.75,32,,5.8,,,33,,,\n"
                       "8,NO RE,168,0.75,33,0.36,,4,0.4,33,51,89,9.8\n");
    ASSERT_EQ(Tarvek(dir, {"import", dir / "bare.csv"}).status, 0);
    const struct {
        const char* code;
        const char* lacks;
    } drivers[] = {{"7", "QMS or QES"}, {"8", "RE"}};
    for (const auto& d : drivers) {
        for (const char* command : {"closed", "reflex"}) {
            SCOPED_TRACE(std::string(command) + " " + d.code);
            std::vector<std::string> args = {command, d.code, "--pmax", "50", "--flm", "30"};
            args.insert(args.end(), {"--vb", "40"});
            // The reflex box needs its tuning and QL besides the volume; without them the run
            // could stop on its usage instead of on the driver.
            if (std::string(command) == "reflex") args.insert(args.end(), {"--fb", "40", "--ql", "7"});
            const Outcome o = Tarvek(dir, args);
            EXPECT_EQ(o.status, 1);
            // The whole of standard error is compared, so a second message about another input
            // would fail the test.
            EXPECT_EQ(o.err, "tarvek " + std::string(command) + ": driver " + d.code + " has no " + d.lacks +
                                 ", and no stored values give them\n");
        }
    }
}

TEST(ClosedCommand, RefusalsAndFailures) {
    testing::TempDir dir;
    MemoryRecordFile unused;
    SampleArchive(dir, unused);
    struct Refusal {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    // Status 1 goes with input that reads well but cannot be designed, 2 with a command line that
    // is malformed or asks for too much. In 50:60:2 the steps 50 and 52 are refused while 54 to 60
    // lie above the driver's resonance, and the run as a whole still returns 1.
    const Refusal kRefusals[] = {
        {{"closed", "1", "--pmax", "0", "--flm", "30", "--vb", "40"}, 1, "--pmax: the installed power may not be 0"},
        {{"closed", "1", "--pmax", "50", "--flm", "20001", "--vb", "40"}, 1, "--flm: the lowest music frequency"},
        {{"closed", "1", "--pmax", "50", "--flm", "30", "--fc", "0"}, 1, "--fc: the box resonance must be above"},
        // Driver 1 resonates at 52 Hz: at or below it the volume would be
        // below 0, and a range's steps there are refused one by one.
        {{"closed", "1", "--pmax", "50", "--flm", "30", "--fc", "30"}, 1, "--fc: the box resonance must be above"},
        {{"closed", "1", "--pmax", "50", "--flm", "30", "--fc", "52"}, 1, "--fc: the box resonance must be above"},
        {{"closed", "1", "--pmax", "50", "--flm", "30", "--fc", "50:60:2"}, 1, "some steps cannot be computed"},
        {{"closed", "1", "--pmax", "50", "--flm", "30", "--vb", "-5"}, 1, "a root or logarithm of a value out of its range (error 5)"},
        {{"closed", "9", "--pmax", "50", "--flm", "30", "--vb", "40"}, 1, "no driver with code 9"},
        {{"closed", "1", "--pmax", "50", "--flm", "30", "--vb", "1:2:0"}, 2, "--vb: STEP must lead from FROM to TO"},
        {{"closed", "1", "--pmax", "50", "--flm", "30", "--vb", "2:1:0.5"}, 2, "--vb: STEP must lead from FROM to TO"},
        {{"closed", "1", "--pmax", "50", "--flm", "30", "--vb", "1:100001:1"}, 2, "--vb: more than 100000 steps"},
        {{"closed", "1", "--pmax", "50 W", "--flm", "30", "--vb", "40"}, 2, "--pmax: \"50 W\" is not a number"},
        {{"closed", "1", "--pmax", "50", "--flm", "30", "--vb", "10:x:1"}, 2, "--vb: TO \"x\" is not a number"},
        {{"closed", "1", "--pmax", "50", "--flm", "30"}, 2, "give the box by --fc or by --vb"},
        {{"closed", "1", "--pmax", "50", "--flm", "30", "--fc", "40", "--vb", "3"}, 2, "--fc excludes --vb"},
    };
    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.message);
        const Outcome o = Tarvek(dir, r.args);
        EXPECT_EQ(o.status, r.status);
        // The messages above are fragments, so they are searched for within the error text, not
        // compared with all of it.
        EXPECT_NE(o.err.find(r.message), std::string::npos) << o.err;
    }
}

}  // namespace
}  // namespace tvk::cli::test
