// The fit routes answer with tarvek fit's own output for the same curves
// and options, refuse what it refuses, and store the driver as its --write
// does.
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/fit/synthetic_curves.h"
#include "tests/workbench/workbench_fixture.h"

namespace tvk::workbench::test {
namespace {

using Json = nlohmann::json;
using tvk::test::CurveText;
using tvk::test::KnownDriver;
using tvk::test::MeasuredCurve;

// The curves are kept both as text for request bodies and as files for the command, so the two
// sides of a comparison start from the same bytes.
class FitRoutes : public Workbench {
protected:
    void SetUp() override {
        // The base fixture is set up first, before anything is written into Folder().
        Workbench::SetUp();
        const KnownDriver d;
        free_text = CurveText(MeasuredCurve(d, 101));
        // The 10 here is the added mass that Body sends and that the commands pass as
        // --added-mass; the three must change together or the fit no longer matches the curve.
        added_text = CurveText(MeasuredCurve(d.WithAddedMass(10), 102));
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file, so a command run later reads it whole.
        std::ofstream(FreeFile()) << free_text;
        std::ofstream(AddedFile()) << added_text;
    }
    std::string FreeFile() const { return Folder() + "/free.zma"; }
    std::string AddedFile() const { return Folder() + "/added.zma"; }
    // The body of both curves, the options of `extra` added or put in
    // their place.
    std::string Body(const Json& extra) const {
        Json body{{"free", free_text}, {"second", added_text}, {"added_mass", 10}, {"de", 200}};
        // update replaces a key that is already there and adds one that is not: {"second": ...}
        // takes the place of the added-mass curve, {"band": ...} becomes a fifth key, and an empty
        // object leaves the four defaults.
        body.update(extra);
        return body.dump();
    }

    std::string free_text, added_text;
};

TEST_F(FitRoutes, TheFitIsTheCommandsJsonAndItsGraphTheCommandsPlot) {
    struct Case {
        const char* name;
        Json options;
        std::vector<std::string> command;
    };
    // Each case gives its options twice, as JSON for the route and as arguments for the command.
    // The two must say the same, or the comparison fails for a reason that has nothing to do with
    // the route.
    const std::vector<Case> cases = {
        {"defaults", Json::object(), {}},
        {"semi-inductance coil, band, RE given",
         {{"coil", "lr2"}, {"band", "12:300"}, {"re", "6.2"}},
         {"--coil", "lr2", "--band", "12:300", "--re", "6.2"}},
    };
    auto client = Client();
    for (const Case& c : cases) {
        // These arguments mirror the four default keys of Body; --json makes the command print
        // what the route answers.
        std::vector<std::string> command = {"fit", FreeFile(), "--added-mass", "10", AddedFile(), "--de", "200", "--json"};
        command.insert(command.end(), c.command.begin(), c.command.end());
        const auto res = client.Post("/api/fit", Body(c.options), "application/json");
        ASSERT_TRUE(res) << c.name;
        EXPECT_EQ(res->status, 200) << c.name << ": " << res->body;
        // The texts are compared, not parsed values, so key order, number format and line ends
        // must agree too.
        EXPECT_EQ(res->body, CommandOut(command)) << c.name;
    }
    // The graph of the free-air curve alone, its title naming the curve as
    // the page does (the command's the file's whole path).
    const std::string free_file = Folder() + "/the free-air curve";
    // The file is named after the title the page uses, so that cutting the folder from the
    // command's output leaves exactly that title.
    std::ofstream(free_file) << free_text;
    const std::string svg = Folder() + "/fit.svg";
    CommandOut({"fit", free_file, "--plot", svg});
    std::ifstream in(svg, std::ios::binary);
    std::string expected((std::istreambuf_iterator<char>(in)), {});
    const std::string folder = Folder() + "/";
    // The folder is erased wherever it occurs, searching from the start again after each cut,
    // until none is left. Its trailing slash goes with it, so "<folder>/the free-air curve"
    // becomes "the free-air curve".
    for (size_t at; (at = expected.find(folder)) != std::string::npos;) expected.erase(at, folder.size());
    const auto res = client.Post("/plot/fit.svg", Json{{"free", free_text}}.dump(), "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200) << res->body;
    EXPECT_EQ(res->get_header_value("Content-Type"), "image/svg+xml");
    EXPECT_EQ(res->body, expected);
}

TEST_F(FitRoutes, RefusalsNameTheLineOrTheInputWithTheStatusOfTheirKind) {
    struct Case {
        const char* name;
        std::string body;
        int status;
        // An empty input means the refusal is not tied to a single key of the body; the reason
        // need only occur somewhere in the error text.
        std::string input, reason;
    };
    const std::string bad_curve = "* sweep\n10 6.2 0\n12 6.3 1\n13 -1 2\n";
    // A request that is wrong in itself gets 400, while curves that read well but cannot be fitted
    // get 422. The nested case closes all its 40 brackets, so it is well-formed JSON and only its
    // depth can be the reason.
    const std::vector<Case> cases = {
        {"a malformed curve", Json{{"free", bad_curve}}.dump(), 400, "", "free-air curve:4:"},
        {"a malformed second curve", Body({{"second", bad_curve}}), 400, "", "second curve:4:"},
        {"a control character in a curve", Json{{"free", "10 6.2 0\x01\n"}}.dump(), 400, "free", "control character"},
        {"no free-air curve", "{}", 400, "free", "needed"},
        {"a second curve without its amount", Json{{"free", free_text}, {"second", added_text}}.dump(), 400,
         "second", "added mass"},
        {"an added mass without the piston area",
         Json{{"free", free_text}, {"second", added_text}, {"added_mass", 10}}.dump(), 400, "added_mass", "piston area"},
        {"an unknown coil", Body({{"coil", "lr3"}}), 400, "coil", "le or lr2"},
        {"a band out of order", Body({{"band", "300:12"}}), 400, "band", "FROM must lie below TO"},
        {"an unknown input", Body({{"vb", 3}}), 400, "vb", "no such input"},
        {"no peak in the band", Body({{"band", "10:30"}}), 422, "", "cannot fit"},
        {"nested too deep", std::string(40, '[') + std::string(40, ']'), 400, "", "nested"},
    };
    auto client = Client();
    // Both routes must refuse alike, the plot route too answering with JSON rather than an image:
    // 11 cases on 2 paths make 22 requests.
    for (const Case& c : cases)
        for (const char* path : {"/api/fit", "/plot/fit.svg"}) {
            const auto res = client.Post(path, c.body, "application/json");
            ASSERT_TRUE(res) << c.name;
            EXPECT_EQ(res->status, c.status) << c.name << " " << path << ": " << res->body;
            const Json answer = Json::parse(res->body);
            // A missing "input" key reads as an empty string, which is what the cases without an
            // input expect.
            EXPECT_EQ(answer.value("input", ""), c.input) << c.name;
            EXPECT_NE(answer["error"].get<std::string>().find(c.reason), std::string::npos) << c.name << ": " << res->body;
        }
}

TEST_F(FitRoutes, SaveStoresTheDriverAsTheCommandWouldAndKeepsAnExistingCode) {
    auto client = Client();
    const std::string before = ArchiveBytes();
    auto res = client.Post("/api/fit?write=1", Body({{"code", 12}, {"model", "WOOFER FIT"}}), "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200) << res->body;
    EXPECT_TRUE(Json::parse(res->body)["done"]) << res->body;
    const auto shown = client.Get("/api/drivers/12");
    ASSERT_TRUE(shown);
    EXPECT_EQ(Json::parse(shown->body)["model"], "WOOFER FIT");
    // The record is the command's for the same curves.
    const std::string stored = ArchiveBytes();
    // The archive goes back to its state before the save, so the command starts where the route
    // started; otherwise code 12 would already be in it.
    std::ofstream(archive, std::ios::binary | std::ios::trunc) << before;
    std::string out, err;
    ASSERT_EQ(Command({"fit", FreeFile(), "--added-mass", "10", AddedFile(), "--de", "200", "--code", "12", "--model",
                       "WOOFER FIT", "--write"},
                      out, err),
              0)
        << err;
    // Comparing the whole archive also shows a change to any record other than 12.
    EXPECT_EQ(ArchiveBytes(), stored);

    // Code 3 is used: refused with nothing written unless replacing.
    res = client.Post("/api/fit?write=1", Body({{"code", 3}, {"model", "OTHER"}}), "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 422) << res->body;
    const Json refused = Json::parse(res->body);
    EXPECT_FALSE(refused["done"]);
    EXPECT_NE(refused["faults"].get<std::string>().find("3 is already used"), std::string::npos) << res->body;
    EXPECT_EQ(ArchiveBytes(), stored);
    // Only "replace" differs from the request just refused, so the success is due to it alone.
    res = client.Post("/api/fit?write=1", Body({{"code", 3}, {"model", "OTHER"}, {"replace", true}}), "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200) << res->body;
    EXPECT_EQ(Json::parse(client.Get("/api/drivers/3")->body)["model"], "OTHER");
    // Without a model there is nothing to store.
    res = client.Post("/api/fit?write=1", Body({{"code", 14}}), "application/json");
    ASSERT_TRUE(res);
    // A missing input is 400, unlike the 422 above for a code that conflicts with what the archive
    // holds.
    EXPECT_EQ(res->status, 400) << res->body;
}

}  // namespace
}  // namespace tvk::workbench::test
