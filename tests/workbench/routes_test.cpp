// The routes answer with the tarvek command's own output for the same
// inputs, and refuse what the command refuses, with the same reasons.
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/workbench/workbench_fixture.h"

namespace tvk::workbench::test {
namespace {

using Json = nlohmann::json;

// Sends HTTP requests to the fixture's running server and holds the answers against the tarvek
// command, run in the same process on the same archive. Tables of cases pair a request with the
// command line whose output must match, or with the status and text of a refusal. Tests that
// change a driver take its ETag from a GET and hand it back in If-Match on a PUT or DELETE; the
// archive file's bytes then show whether anything was stored. The fixture builds a fresh archive
// and server for every test, so none relies on another's changes.
struct SameAsCommand {
    const char* name;
    const char* method;
    std::string path, body;
    std::vector<std::string> command;
};

TEST_F(Workbench, EveryReadAndDesignRouteIsTheCommandsOutputByteForByte) {
    const std::vector<SameAsCommand> cases = {
        {"drivers", "GET", "/api/drivers", "", {"drivers", "--json"}},
        {"show", "GET", "/api/drivers/3", "", {"show", "3", "--json"}},
        {"export csv", "GET", "/api/export.csv", "", {"export", "--format", "csv"}},
        {"export json", "GET", "/api/export.json", "", {"export", "--format", "json"}},
        {"closed by volume", "POST", "/api/closed", R"({"code": 3, "pmax": 100, "flm": 30, "vb": 40})",
         {"closed", "3", "--pmax", "100", "--flm", "30", "--vb", "40", "--json"}},
        // Numbers keep their text: 0.1 is rounded to a single once, as typed.
        {"closed by resonance", "POST", "/api/closed", R"({"code": "3", "pmax": 60.5, "flm": 25, "fc": 50.1, "ra": 0.1})",
         {"closed", "3", "--pmax", "60.5", "--flm", "25", "--fc", "50.1", "--ra", "0.1", "--json"}},
        {"closed range", "POST", "/api/closed", R"({"code": 3, "pmax": 100, "flm": 30, "vb": "20:30:5"})",
         {"closed", "3", "--pmax", "100", "--flm", "30", "--vb", "20:30:5", "--json"}},
        {"reflex alignment", "POST", "/api/reflex", R"({"code": 3, "pmax": 100, "flm": 30, "align": "B4"})",
         {"reflex", "3", "--pmax", "100", "--flm", "30", "--align", "B4", "--json"}},
        {"reflex alignment with QL", "POST", "/api/reflex", R"({"code": 3, "pmax": 100, "flm": 30, "align": "qb3", "ql": 7})",
         {"reflex", "3", "--pmax", "100", "--flm", "30", "--align", "qb3", "--ql", "7", "--json"}},
        {"reflex by hand", "POST", "/api/reflex",
         R"({"code": 3, "pmax": 100, "flm": 30, "vb": 50, "fb": 33, "ql": 7, "dt": 80})",
         {"reflex", "3", "--pmax", "100", "--flm", "30", "--vb", "50", "--fb", "33", "--ql", "7", "--dt", "80", "--json"}},
    };
    auto client = Client();
    for (const SameAsCommand& c : cases) {
        // The method is compared as a std::string, since two const char pointers would be compared
        // by address.
        const auto res = std::string(c.method) == "GET" ? client.Get(c.path.c_str())
                                                        : client.Post(c.path.c_str(), c.body, "application/json");
        // The result is empty when no answer came at all, and reading res-> would then be invalid,
        // so the test stops here.
        ASSERT_TRUE(res) << c.name;
        EXPECT_EQ(res->status, 200) << c.name << ": " << res->body;
        EXPECT_EQ(res->body, CommandOut(c.command)) << c.name;
    }
}

// Both cases share one file name, so the command must run before the file is read, and the second
// run overwrites the first. The command's printed text is dropped; only its plot file counts.
TEST_F(Workbench, PlotsAreTheCommandsPlotFiles) {
    const std::string file = Folder() + "/expected.svg";
    struct Case {
        std::string path;
        std::vector<std::string> command;
    };
    const std::vector<Case> cases = {
        {"/plot/closed.svg?code=3&pmax=100&flm=30&vb=40", {"closed", "3", "--pmax", "100", "--flm", "30", "--vb", "40"}},
        {"/plot/reflex.svg?code=3&pmax=100&flm=30&align=C4&from=20&to=500",
         {"reflex", "3", "--pmax", "100", "--flm", "30", "--align", "C4", "--from", "20", "--to", "500"}},
    };
    auto client = Client();
    for (Case c : cases) {
        c.command.push_back("--plot=" + file);
        CommandOut(c.command);
        std::ifstream in(file, std::ios::binary);
        const std::string expected((std::istreambuf_iterator<char>(in)), {});
        const auto res = client.Get(c.path.c_str());
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200) << res->body;
        EXPECT_EQ(res->get_header_value("Content-Type"), "image/svg+xml");
        EXPECT_EQ(res->body, expected) << c.path;
        // Two empty bodies would also be equal, so the curve itself is looked for.
        EXPECT_NE(res->body.find("class=\"curve\""), std::string::npos);
    }
}

// A Location that leaves this server: another host ("//host", "/\host",
// which browsers read alike), or a scheme.
bool OffServer(const std::string& location) {
    // A response without the header gives an empty string, which means no redirect.
    if (location.empty()) return false;
    // A path with one leading slash stays, as "/reflex?code=3" does; "//evil.example/" is caught
    // by its second character and a scheme such as "https:" by its first. A relative path without
    // a slash counts as leaving too. The size test lets a lone "/" pass.
    return location[0] != '/' || (location.size() > 1 && (location[1] == '/' || location[1] == '\\'));
}

TEST_F(Workbench, NoAddressIsRedirectedOffThisServer) {
    const std::vector<std::string> paths = {
        "//evil.example/?token=" + kToken, "/\\evil.example/?token=" + kToken, "//evil.example/",
        "/\\evil.example",                 "/%2F%2Fevil.example/?token=" + kToken, "/%5Cevil.example/",
        "/?token=" + kToken,               "/reflex?code=3&token=" + kToken,
    };
    for (const bool with_token : {false, true})
        for (const std::string& path : paths) {
            // The client does not follow redirects unless told to, so the Location read here is
            // the server's own answer to this path. The status is left open: a refusal without a
            // Location passes as well.
            const auto res = Client(with_token).Get(path.c_str());
            ASSERT_TRUE(res) << path;
            EXPECT_FALSE(OffServer(res->get_header_value("Location"))) << path << ": " << res->get_header_value("Location");
        }
}

TEST_F(Workbench, ImportGivesTheCommandsRowReportAndWritesOnlyWhenAsked) {
    // Code 3 is already in the fixture's archive, and code 12 stands twice within the rows.
    const std::string rows = "code,model,FS,QTS\n3,TAKEN,30,0.4\n12,NEW ONE,40,0.3\n12,AGAIN,1,1\n";
    auto client = Client();
    const std::string before = ArchiveBytes();
    auto res = client.Post("/api/import?dry-run=1", rows, "text/csv");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 422);
    const Json report = Json::parse(res->body);
    EXPECT_FALSE(report["done"]);
    // The command's report of the same rows, the file named "upload".
    const std::string csv = Folder() + "/upload";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the command reads it.
    std::ofstream(csv) << rows;
    std::string out, err;
    ASSERT_EQ(Command({"import", csv, "--dry-run"}, out, err), 1);
    std::string expected = err;
    // The command names the file by its full path, the server by "upload", so the path is replaced
    // before the comparison. The loop ends because the short name does not contain the path.
    for (size_t at; (at = expected.find(csv)) != std::string::npos;) expected.replace(at, csv.size(), "upload");
    EXPECT_EQ(report["faults"], expected);
    EXPECT_NE(expected.find("upload:2: code: 3 is already used"), std::string::npos) << expected;
    EXPECT_EQ(ArchiveBytes(), before);

    const std::string good = "[{\"code\": 12, \"model\": \"NEW ONE\", \"FS\": 40, \"QTS\": 0.3}]";
    res = client.Post("/api/import?dry-run=1", good, "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(ArchiveBytes(), before);
    res = client.Post("/api/import", good, "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_TRUE(Json::parse(res->body)["done"]);
    // Read back through the command rather than the server, so the row must have reached the
    // archive file.
    EXPECT_EQ(Json::parse(CommandOut({"show", "12", "--json"}))["model"], "NEW ONE");
}

// Unusable input is expected as 400, a well-formed request for an absent driver as 404. The reason
// is matched as a part of the error text, so the wording around it may differ.
TEST_F(Workbench, RefusalsCarryTheCommandsReasonAndTheirStatus) {
    struct Case {
        const char* name;
        const char* path;
        std::string body;
        int status;
        std::string reason;  // a part of the error text
    };
    const std::vector<Case> cases = {
        {"not JSON", "/api/closed", "{\"code\": 3,", 400, "not JSON"},
        {"not an object", "/api/reflex", "[3]", 400, "one JSON object"},
        {"a nested value", "/api/reflex", R"({"code": 3, "vb": {"x": 1}})", 400, "\"vb\" is an object"},
        {"an option naming a file", "/api/closed", R"({"code": 3, "pmax": 1, "flm": 1, "vb": 1, "plot": "/tmp/x.svg"})",
         400, "unknown input \"plot\""},
        {"another archive", "/api/closed", R"({"code": 3, "archive": "/etc/passwd"})", 400, "unknown input \"archive\""},
        {"a code that is no number", "/api/closed", R"({"code": "--help", "pmax": 1, "flm": 1, "vb": 1})", 400,
         "not a driver code"},
        {"a number that is none", "/api/closed", R"({"code": 3, "pmax": 100, "flm": 30, "vb": "x"})", 400,
         "\"x\" is not a number"},
        {"both sizings", "/api/closed", R"({"code": 3, "pmax": 100, "flm": 30, "vb": 40, "fc": 50})", 400, "--fc"},
        {"no driver there", "/api/closed", R"({"code": 9, "pmax": 100, "flm": 30, "vb": 40})", 404,
         "no driver with code 9"},
        {"a box by hand half given", "/api/reflex", R"({"code": 3, "pmax": 100, "flm": 30, "vb": 40})", 400,
         "a box set by hand needs FB"},
    };
    auto client = Client();
    for (const Case& c : cases) {
        const auto res = client.Post(c.path, c.body, "application/json");
        ASSERT_TRUE(res) << c.name;
        EXPECT_EQ(res->status, c.status) << c.name << ": " << res->body;
        const Json answer = Json::parse(res->body);
        EXPECT_NE(answer["error"].get<std::string>().find(c.reason), std::string::npos) << c.name << ": " << res->body;
        EXPECT_EQ(answer["error"].get<std::string>().find("--help for more"), std::string::npos) << c.name;
    }
    EXPECT_EQ(Client().Get("/api/drivers/9")->status, 404);
    EXPECT_EQ(Client().Get("/api/drivers/0")->status, 404);
    EXPECT_EQ(Client().Get("/api/drivers/1000")->status, 404);
}

// A driver's JSON as the page loaded it, with one value changed.
std::string WithValue(std::string json, const std::string& name, const std::string& value) {
    Json j = Json::parse(json);
    // The value is JSON text itself: 33.5 becomes a number, true a boolean, and a string must
    // bring its own quotes. A name not yet in the object would be added.
    j[name] = Json::parse(value);
    // Keys come out in alphabetical order, so the result matches the loaded body by content and
    // not byte for byte.
    return j.dump();
}

// Follows one tag through its life: taken at loading, missed when left out (428), accepted in
// If-Match, then stale (409) because the save gave the record a new one.
TEST_F(Workbench, ADriverIsSavedOnlyOverTheRecordThePageLoaded) {
    auto client = Client();
    const auto loaded = client.Get("/api/drivers/3");
    ASSERT_TRUE(loaded);
    const std::string tag = loaded->get_header_value("ETag");
    ASSERT_FALSE(tag.empty());

    // No tag: the server cannot tell what it would overwrite.
    EXPECT_EQ(client.Put("/api/drivers/3", loaded->body, "application/json")->status, 428);

    const auto saved = client.Put("/api/drivers/3", {{"If-Match", tag}}, WithValue(loaded->body, "FS", "33.5"),
                                  "application/json");
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->status, 200) << saved->body;
    EXPECT_EQ(saved->body, CommandOut({"show", "3", "--json"}));
    EXPECT_EQ(Json::parse(saved->body)["FS"], 33.5);
    // The derived values in the body are no stored values: derived again.
    EXPECT_EQ(Json::parse(saved->body)["SD"], Json::parse(loaded->body)["SD"]);
    EXPECT_NE(saved->get_header_value("ETag"), tag);
    // The save answers with the tag a new GET would give, so a page can save again without loading
    // the record anew.
    EXPECT_EQ(saved->get_header_value("ETag"), client.Get("/api/drivers/3")->get_header_value("ETag"));

    // The page that still holds the first tag is refused, nothing written.
    const std::string before = ArchiveBytes();
    const auto stale = client.Put("/api/drivers/3", {{"If-Match", tag}}, WithValue(loaded->body, "FS", "40"),
                                  "application/json");
    ASSERT_TRUE(stale);
    EXPECT_EQ(stale->status, 409);
    EXPECT_NE(stale->body.find("record modificato da un altro programma"), std::string::npos) << stale->body;
    const auto stale_delete = client.Delete("/api/drivers/3", {{"If-Match", tag}});
    EXPECT_EQ(stale_delete->status, 409);
    EXPECT_EQ(ArchiveBytes(), before);
}

TEST_F(Workbench, AChangedDriverIsCheckedAsAnImportRow) {
    auto client = Client();
    const auto loaded = client.Get("/api/drivers/3");
    const std::string tag = loaded->get_header_value("ETag");
    struct Case {
        const char* name;
        std::string body;
        std::string reason;
    };
    // The model has 26 letters against a limit of 20, and 1e39 lies above the largest
    // single-precision value, about 3.4e38. In the expected texts "driver" stands where an import
    // report has the file name, and 1 where it has the row.
    const std::vector<Case> cases = {
        {"model too long", WithValue(loaded->body, "model", "\"ABCDEFGHIJKLMNOPQRSTUVWXYZ\""), "driver:1: model: longer than 20"},
        {"beyond the archive's range", WithValue(loaded->body, "FS", "1e39"), "driver:1: FS:"},
        {"another code", WithValue(loaded->body, "code", "4"), "driver:1: code: the code is not the one"},
        {"a value that is no number", WithValue(loaded->body, "QTS", "true"), "driver:1: QTS"},
        {"no object", "[1, 2]", "driver:"},
    };
    const std::string before = ArchiveBytes();
    for (const Case& c : cases) {
        // One tag serves all cases only because none may write: a save would change the tag, and
        // the later cases would get 409 instead of 422.
        const auto res = client.Put("/api/drivers/3", {{"If-Match", tag}}, c.body, "application/json");
        ASSERT_TRUE(res) << c.name;
        EXPECT_EQ(res->status, 422) << c.name << ": " << res->body;
        EXPECT_NE(Json::parse(res->body)["error"].get<std::string>().find(c.reason), std::string::npos)
            << c.name << ": " << res->body;
    }
    EXPECT_EQ(ArchiveBytes(), before);
}

// Stores the same sheet twice, through the server as code 20 and through the command as code 21,
// and compares the two records without their codes. The sheet leaves out values such as QMS and
// MS, which gives the derivation something to fill in.
TEST_F(Workbench, ANewDriverFromADataSheetIsCompletedAsImportDeriveCompletesIt) {
    const std::string sheet = R"({"code": 20, "model": "SHEET", "FS": 35, "QTS": 0.38, "QES": 0.42, "RE": 6, "VAS": 60, "DE": 170})";
    auto client = Client();
    // If-None-Match with "*" asks for a write only where no record exists; it takes the place of
    // the If-Match tag, which a new driver cannot have.
    const auto res = client.Put("/api/drivers/20?derive=1", {{"If-None-Match", "*"}}, sheet, "application/json");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;

    const std::string csv = Folder() + "/sheet.json";
    // The two characters from position 9 are the 20 of the code, so the code must stay the sheet's
    // first key. The brackets turn the single object into an array of rows.
    std::ofstream(csv) << "[" << std::string(sheet).replace(9, 2, "21") << "]";
    CommandOut({"import", csv, "--derive=form"});
    Json web = Json::parse(CommandOut({"show", "20", "--json"}));
    Json cli = Json::parse(CommandOut({"show", "21", "--json"}));
    web.erase("code");
    cli.erase("code");
    EXPECT_EQ(web, cli);
    // A second insertion at the same code finds it taken.
    EXPECT_EQ(client.Put("/api/drivers/20?derive=1", {{"If-None-Match", "*"}}, sheet, "application/json")->status, 409);
}

// Code 1 is the first driver the fixture imports, so its record is looked for at the very start of
// the archive file.
TEST_F(Workbench, ADeletedDriverLeavesTheRecordTvkarchLeaves) {
    auto client = Client();
    const std::string tag = client.Get("/api/drivers/1")->get_header_value("ETag");
    EXPECT_EQ(client.Delete("/api/drivers/1")->status, 428);
    const auto res = client.Delete("/api/drivers/1", {{"If-Match", tag}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200) << res->body;
    EXPECT_EQ(client.Get("/api/drivers/1")->status, 404);
    // Code 0, twenty blanks, every value zero.
    const std::string record = ArchiveBytes().substr(0, 86);
    // 2 bytes of code, 20 of model and 64 of values make up the 86 taken above. The strings are
    // built by count because a literal would end at its first zero byte.
    EXPECT_EQ(record, std::string(2, '\0') + std::string(20, ' ') + std::string(64, '\0'));
    // The old tag is stale by now, yet the answer is 404 and not 409: absence counts before the
    // tag.
    EXPECT_EQ(client.Delete("/api/drivers/1", {{"If-Match", tag}})->status, 404);
}

TEST_F(Workbench, PagesComeFromTheProgramWithTheirInputsInTheAddress) {
    auto client = Client();
    struct Case {
        const char* path;
        const char* contains;
    };
    const std::vector<Case> cases = {
        {"/", "id=\"drivers\""},          {"/drivers/3", "id=\"values\""},
        {"/import", "id=\"report\""},     {"/closed?code=3&pmax=100&flm=30&vb=40", "data-kind=\"closed\""},
        {"/reflex?code=3&pmax=100&flm=30&align=B4", "data-kind=\"reflex\""},
        {"/compare", "id=\"designs\""},   {"/glossary", "FATTORE DI MERITO"},
        {"/static/common.js", "Workbench"}, {"/static/style.css", ".designer"},
    };
    for (const Case& c : cases) {
        const auto res = client.Get(c.path);
        ASSERT_TRUE(res) << c.path;
        EXPECT_EQ(res->status, 200) << c.path;
        EXPECT_NE(res->body.find(c.contains), std::string::npos) << c.path;
        // Compared as a whole, so a further source added to the policy fails the test.
        EXPECT_EQ(res->get_header_value("Content-Security-Policy"), "default-src 'self'") << c.path;
        // Every script is a file of its own: the policy forbids inline ones.
        EXPECT_EQ(res->body.find("<script>"), std::string::npos) << c.path;
    }
    // No text of the archive reaches a page's markup: the model with its
    // tags comes only as JSON, for the page's script to show as text.
    EXPECT_EQ(client.Get("/")->body.find("alert"), std::string::npos);
    const auto drivers = client.Get("/api/drivers");
    EXPECT_EQ(drivers->get_header_value("Content-Type"), "application/json");
    // The fixture's driver 7 has this model. Finding it here shows that the row was stored;
    // otherwise the search for "alert" in the page would prove nothing.
    EXPECT_NE(drivers->body.find("\"<script>alert(1)\""), std::string::npos);
}

}  // namespace
}  // namespace tvk::workbench::test
