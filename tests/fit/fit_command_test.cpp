// tarvek fit on curve files: the driver kept as TVKARCH's bench form keeps
// the same readings, the refusals before anything is written, the graph.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "archive/driver_record.h"
#include "design/bench_steps.h"
#include "design/sheet_save.h"
#include "tests/archive/os_fixtures.h"
#include "tests/fit/synthetic_curves.h"
#include "tests/tarvek_cli/cli_fixture.h"
#include "toolkit/number_format.h"

namespace tvk::cli::test {
namespace {

using tvk::test::CurveText;
using tvk::test::KnownDriver;
using tvk::test::MeasuredCurve;
using tvk::testing::ReadFile;
using tvk::testing::TempDir;
using tvk::testing::WriteFile;

// Runs the fit command as a user would on curves made from a driver whose true values are known,
// then checks what it prints and what it leaves in the folder. The curve files are made before a
// test starts, and the tests hand their paths to the command as arguments. Results are judged from
// the exit status, the two output streams and the bytes of ARCHIVE, which is absent at the start,
// so that finding it means the command wrote. For the stored record there is a second route to the
// same bytes: the bench form's own steps are driven with the printed readings and the two records
// must agree.
class FitCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // The three curves come from one driver but have different seeds. The 10 and the 30 must
        // match what the tests pass to --added-mass and --test-box, or the fitted volume would
        // miss the driver's.
        const KnownDriver d;
        WriteFile(free_, CurveText(MeasuredCurve(d, 101)));
        WriteFile(added_, CurveText(MeasuredCurve(d.WithAddedMass(10), 102)));
        WriteFile(box_, CurveText(MeasuredCurve(d.InTestBox(30), 103)));
    }
    bool ArchiveExists() const { return std::filesystem::exists(dir / "ARCHIVE"); }

    // Must stay declared before the paths: members are initialised in order of declaration, and
    // the paths are built from this folder.
    TempDir dir;
    std::string free_ = dir / "free.zma", added_ = dir / "added.zma", box_ = dir / "box.zma";
};

// The record the bench form stores for the readings typed in: its steps
// driven with each reading as the form's field takes it, then the save's
// completion.
std::string BenchFormRecord(int code, const std::string& model, const nlohmann::json& bench) {
    const float pi = ComputePi();
    BenchValues v;
    ClearDriver(v.driver, kKeepNothing);
    v.driver.code = int16_t(code);
    v.driver.model = model;
    // Pads a short model with blanks, or cuts a long one, to the fixed width; the comparison is
    // byte for byte, so the padding counts.
    v.driver.model.resize(kModelLength, ' ');
    // The loop has no step of its own: the form's answer names the next step, so the order of the
    // fields is the form's and not the test's.
    for (BenchStep step = kFirstBenchStep; step != BenchStep::Closing;) {
        const std::string name(NameOf(FieldOf(step)));
        // The reading goes through its JSON text and back, as if typed, so that the form gets the
        // printed digits. A reading missing from the output makes at() throw, which fails the
        // test.
        BenchMove move = AdvanceBench(step, Val(bench.at(name).dump()), v, pi);
        EXPECT_TRUE(move.refusal.empty() && !move.failure) << name;
        v = move.values;
        step = move.next;
    }
    uint8_t bytes[kRecordSize];
    EncodeRecord(CompleteEnteredDriver(v.driver, pi).driver, bytes, 0);
    // The length is given because a record is binary and may hold zero bytes, at which a plain C
    // string would end.
    return std::string(reinterpret_cast<const char*>(bytes), kRecordSize);
}

TEST_F(FitCommand, WriteStoresTheRecordOfTheBenchFormForTheReadings) {
    const Outcome o = Tarvek(dir, {"fit", free_, "--coil", "lr2", "--added-mass", "10", added_, "--de", "200",
                                   "--code", "7", "--model", "WOOFER FIT", "--json", "--write"});
    ASSERT_EQ(o.status, 0) << o.err;
    const nlohmann::json fit = nlohmann::json::parse(o.out);
    const KnownDriver d;
    // Tolerances are relative to the truth: 1% for the resonance, 3% for the volume, which also
    // depends on the second curve.
    EXPECT_NEAR(fit["FS"].get<double>(), d.FS, 0.01 * d.FS);
    EXPECT_NEAR(fit["VAS"].get<double>(), d.VAS(), 0.03 * d.VAS());
    for (const char* name : {"FS", "QMS", "QES", "QTS", "RE", "LE", "R2", "L2", "MS", "CMS", "VAS", "BL", "SPL"})
        EXPECT_TRUE(fit.contains(name) && fit.contains(std::string(name) + "_SE")) << name;
    EXPECT_LT(fit["RESIDUAL_PCT"].get<double>(), 3);
    // Every reading fits the form's 6-character field.
    for (const auto& [name, value] : fit["BENCH"].items()) EXPECT_LE(value.dump().size(), 6u) << name;

    const std::string archive = ReadFile(dir / "ARCHIVE");
    // Code 7 is the seventh record, so the new archive is seven records long and the driver starts
    // after six of them.
    ASSERT_EQ(archive.size(), 7 * kRecordSize);
    EXPECT_EQ(archive.substr(6 * kRecordSize), BenchFormRecord(7, "WOOFER FIT", fit["BENCH"]));
    const nlohmann::json side = nlohmann::json::parse(ReadFile(dir / "ARCHIVE.extra.json"));
    // The side file is keyed by the driver's code written as a string.
    EXPECT_NEAR(side["7"]["LE"].get<double>(), fit["LE"].get<double>(), 1e-6);
}

TEST_F(FitCommand, WithoutWriteItTellsBothRecordsAndWritesNothing) {
    // The area is given directly here: 314.16 cm2 is the circle of 200 mm diameter that the other
    // tests give with --de (10 cm radius, squared, times pi).
    const Outcome o = Tarvek(dir, {"fit", free_, "--added-mass", "10", added_, "--sd", "314.16", "--code", "7"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("bench       fitted"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("1 driver would be imported"), std::string::npos) << o.out;
    EXPECT_FALSE(ArchiveExists());
}

TEST_F(FitCommand, TheTestBoxStoresOnlyTheFittedValues) {
    const std::vector<std::string> args = {"fit",  free_, "--coil", "lr2", "--test-box", "30", box_, "--de", "200",
                                           "--code", "3", "--model", "BOX", "--write"};
    const Outcome bench = Tarvek(dir, args);
    EXPECT_EQ(bench.status, 1);
    EXPECT_NE(bench.err.find("--store fitted"), std::string::npos) << bench.err;
    EXPECT_FALSE(ArchiveExists());

    // The same arguments plus one option, so the option alone accounts for the change from refusal
    // to success.
    std::vector<std::string> fitted = args;
    fitted.insert(fitted.end(), {"--store", "fitted"});
    const Outcome o = Tarvek(dir, fitted);
    ASSERT_EQ(o.status, 0) << o.err;
    // Code 3 begins after two records. The string read from the file lives until the end of this
    // statement, so the decoding has to happen within it.
    const DriverRecord stored = DecodeRecord(reinterpret_cast<const uint8_t*>(ReadFile(dir / "ARCHIVE").data()) +
                                             2 * kRecordSize);
    EXPECT_NEAR(stored.VAS, KnownDriver{}.VAS(), 0.03 * KnownDriver{}.VAS());
    EXPECT_EQ(stored.MA, 0);
}

TEST_F(FitCommand, RefusalsWriteNothing) {
    WriteFile(dir / "bad.zma", "* sweep\nFreq Ohm Deg\n20 6 0\n21 0 0\n");
    // Status 1 goes with curves that cannot be read or fitted, 2 with options that contradict or
    // lack one another.
    const struct {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string message;
    } cases[] = {
        {"a malformed file", {"fit", dir / "bad.zma", "--code", "1", "--write", "--model", "X"}, 1,
         dir / "bad.zma:4: magnitude 0 ohm: must be above 0"},
        {"no peak in the band", {"fit", free_, "--band", "10:30", "--code", "1", "--model", "X", "--write"}, 1,
         "cannot fit: no resonance to fit: the highest impedance lies at the band's edge"},
        {"the free-air curve alone", {"fit", free_, "--code", "1", "--model", "X", "--write"}, 1,
         "the free-air curve alone gives no moving mass"},
        {"a second curve without the area", {"fit", free_, "--added-mass", "10", added_}, 2, "--sd CM2 or --de MM"},
        {"write without a model", {"fit", free_, "--code", "1", "--write"}, 2, "--write needs --code and --model"},
        {"a band upside down", {"fit", free_, "--band", "300:20"}, 2, "FROM must lie below TO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = Tarvek(dir, c.args);
        EXPECT_EQ(o.status, c.status);
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
        EXPECT_FALSE(ArchiveExists());
    }
}

TEST_F(FitCommand, ThePlotDrawsTheMeasuredAndFittedCurves) {
    // The free-air curve is enough for a graph, though the same curve is refused when a record is
    // to be written from it.
    const Outcome o = Tarvek(dir, {"fit", free_, "--plot", dir / "fit.svg"});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::string svg = ReadFile(dir / "fit.svg");
    for (const char* label : {"Measured |Z| (ohm)", "Fitted |Z| (ohm)", "Measured phase (deg)", "Fitted phase (deg)",
                              "Error of the points (%)", "residual"})
        EXPECT_NE(svg.find(label), std::string::npos) << label;
    EXPECT_NE(svg.find("id=\"curve-5\""), std::string::npos);
}

}  // namespace
}  // namespace tvk::cli::test
