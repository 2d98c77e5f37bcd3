// Every box the command designs, answered by the workbench: the JSON, the
// curves, the saved design and the graph each the command's bytes for the
// same inputs, the box's build and its signal chain among them.
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "tests/workbench/workbench_fixture.h"

namespace tvk::workbench::test {
namespace {

using Json = nlohmann::json;

// A design as a page gives it: the inputs in order, a repeated one (the
// equalisers) once for each of its values.
using Inputs = std::vector<std::pair<std::string, std::string>>;

struct KindCase {
    const char* name;
    const char* kind;  // the command and the routes' name
    Inputs inputs;     // without the driver's code, which is 3
};

const std::vector<KindCase> kCases = {
    {"closed by volume", "closed", {{"pmax", "100"}, {"flm", "30"}, {"vb", "40"}}},
    {"closed of two drivers", "closed", {{"pmax", "100"}, {"flm", "30"}, {"vb", "20"}, {"drivers", "2"}}},
    {"closed isobaric in series through a chain", "closed",
     {{"volts", "20"}, {"flm", "30"}, {"vb", "20"}, {"drivers", "2"}, {"wiring", "series"}, {"isobaric", "true"},
      {"highpass", "butterworth:2:25"}, {"peq", "60:2:-3"}, {"peq", "120:4:2"}, {"room", "30:10"}}},
    {"reflex B4 with two slots", "reflex",
     {{"pmax", "100"}, {"flm", "30"}, {"align", "B4"}, {"ports", "2"}, {"slot", "200x50"}, {"end", "free"}}},
    {"reflex by hand with a Linkwitz transform", "reflex",
     {{"pmax", "100"}, {"flm", "30"}, {"vb", "50"}, {"fb", "33"}, {"ql", "7"}, {"linkwitz", "45:0.9:25:0.707"}}},
    {"band-pass from targets", "bandpass", {{"pmax", "100"}, {"flm", "30"}, {"gain", "3"}, {"dt", "80"}}},
    {"band-pass of the 6th order by hand", "bandpass",
     {{"pmax", "100"}, {"flm", "30"}, {"order", "6"}, {"vr", "20"}, {"vf", "15"}, {"fbr", "40"}, {"fbf", "70"},
      {"dt", "80"}}},
    {"band-pass of two drivers in series", "bandpass",
     {{"pmax", "100"}, {"flm", "30"}, {"gain", "3"}, {"slot", "150x40"}, {"drivers", "2"}, {"wiring", "series"}}},
    {"radiator of an alignment", "radiator",
     {{"pmax", "100"}, {"flm", "30"}, {"align", "B4"}, {"sp", "300"}, {"mmp", "50"}, {"cmp", "0.5"}}},
    {"radiator set by hand, two of them, isobaric", "radiator",
     {{"pmax", "100"}, {"flm", "30"}, {"vb", "40"}, {"sp", "300"}, {"mmp", "60"}, {"fp", "20"}, {"count", "2"},
      {"isobaric", "true"}}},
};

// The inputs as a JSON body: an input given more than once as an array.
std::string BodyOf(const Inputs& inputs) {
    Json body = Json::object();
    body["code"] = 3;
    for (const auto& [name, text] : inputs) {
        if (!body.contains(name)) body[name] = text;
        else if (body[name].is_array()) body[name].push_back(text);
        else body[name] = Json::array({body[name], text});
    }
    return body.dump();
}

std::string Encoded(const std::string& text) {
    std::string out;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_') out += char(c);
        else {
            constexpr char kHex[] = "0123456789ABCDEF";
            out += {'%', kHex[c >> 4], kHex[c & 15]};
        }
    }
    return out;
}

// The inputs as a plot's address.
std::string QueryOf(const Inputs& inputs) {
    std::string query = "code=3";
    for (const auto& [name, text] : inputs) query += "&" + name + "=" + Encoded(text);
    return query;
}

// The inputs as the command's options; the flag without its text.
std::vector<std::string> CommandOf(const KindCase& c) {
    std::vector<std::string> args = {c.kind, "3"};
    for (const auto& [name, text] : c.inputs) {
        args.push_back("--" + name);
        if (name != "isobaric") args.push_back(text);
    }
    return args;
}

// Two bodies alike, or where they part (a body is too long to show whole).
::testing::AssertionResult SameBytes(const std::string& got, const std::string& expected) {
    if (got == expected) return ::testing::AssertionSuccess();
    size_t at = 0;
    while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
    return ::testing::AssertionFailure() << "they part at byte " << at << " of " << got.size() << " and "
                                         << expected.size() << ": \"" << got.substr(at, 80) << "\" against \""
                                         << expected.substr(at, 80) << "\"";
}

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(Workbench, EveryBoxsPartsAreTheCommandsBytes) {
    auto client = Client();
    for (const KindCase& c : kCases) {
        const std::string body = BodyOf(c.inputs), kind = c.kind;
        const std::string curves = Folder() + "/curves.json", saved = Folder() + "/design.json",
                          plot = Folder() + "/plot.svg";
        std::vector<std::string> args = CommandOf(c);
        const std::string json = CommandOut([&] { auto a = args; a.push_back("--json"); return a; }());
        args.insert(args.end(), {"--curves", curves, "--save", saved, "--plot", plot});
        CommandOut(args);
        const struct {
            const char* part;
            httplib::Result res;
            std::string expected;
        } parts[] = {
            {"json", client.Post("/api/" + kind, body, "application/json"), json},
            {"curves", client.Post("/api/" + kind + "/curves", body, "application/json"), FileText(curves)},
            {"saved", client.Post("/api/" + kind + "/saved", body, "application/json"), FileText(saved)},
            {"plot", client.Get("/plot/" + kind + ".svg?" + QueryOf(c.inputs)), FileText(plot)},
        };
        for (const auto& p : parts) {
            ASSERT_TRUE(p.res) << c.name << ", " << p.part;
            EXPECT_EQ(p.res->status, 200) << c.name << ", " << p.part << ": " << p.res->body.substr(0, 200);
            EXPECT_TRUE(SameBytes(p.res->body, p.expected)) << c.name << ", " << p.part;
        }
    }
}

// The build given in a body is the design's: two drivers answer another
// design than one, the one the command gives for two.
TEST_F(Workbench, TheBuildAndTheChainReachTheDesign) {
    auto client = Client();
    const auto design = [&](const std::string& body) {
        const auto res = client.Post("/api/closed", body, "application/json");
        EXPECT_EQ(res->status, 200) << res->body;
        return Json::parse(res->body);
    };
    const Json one = design(R"({"code":3,"pmax":100,"flm":30,"vb":20})");
    const Json two = design(R"({"code":3,"pmax":100,"flm":30,"vb":20,"drivers":2})");
    EXPECT_EQ(two["build"], Json({{"drivers", 2}}));
    EXPECT_NE(two["FC"], one["FC"]);
    const Json filtered = design(R"({"code":3,"pmax":100,"flm":30,"vb":20,"highpass":"butterworth:2:25","peq":["60:2:-3","120:4:2"]})");
    EXPECT_EQ(filtered["chain"], Json({{"highpass", "butterworth:2:25"}, {"peq", {"60:2:-3", "120:4:2"}}}));
}

TEST_F(Workbench, ABadBuildOrChainIsRefusedAtItsInput) {
    struct Case {
        const char* name;
        const char* kind;
        std::string body;
        int status;
        std::string input;
    };
    const std::vector<Case> cases = {
        {"a high-pass of no order", "closed", R"({"code":3,"pmax":100,"flm":30,"vb":20,"highpass":"butterworth:x:25"})",
         422, "highpass"},
        {"an equaliser short of its gain", "closed", R"({"code":3,"pmax":100,"flm":30,"vb":20,"peq":["60:2"]})", 422,
         "peq"},
        {"a room of no form", "reflex", R"({"code":3,"pmax":100,"flm":30,"align":"B4","room":"much"})", 422, "room"},
        {"drivers beyond 16", "reflex", R"({"code":3,"pmax":100,"flm":30,"align":"B4","drivers":17})", 422, "drivers"},
        {"a slot of one side", "bandpass", R"({"code":3,"pmax":100,"flm":30,"gain":3,"slot":"150"})", 422, "slot"},
        {"a port on a closed box", "closed", R"({"code":3,"pmax":100,"flm":30,"vb":20,"ports":2})", 400, "ports"},
        {"a wiring of neither kind", "radiator",
         R"({"code":3,"pmax":100,"flm":30,"align":"B4","sp":300,"mmp":50,"cmp":0.5,"wiring":"star"})", 422, "wiring"},
        {"an array in an array", "closed", R"({"code":3,"pmax":100,"flm":30,"vb":20,"peq":[["60:2:-3"]]})", 400, ""},
    };
    auto client = Client();
    for (const Case& c : cases) {
        const auto res = client.Post(std::string("/api/") + c.kind, c.body, "application/json");
        ASSERT_TRUE(res) << c.name;
        EXPECT_EQ(res->status, c.status) << c.name << ": " << res->body;
        EXPECT_EQ(Json::parse(res->body).value("input", ""), c.input) << c.name << ": " << res->body;
    }
}

// A range of the new boxes is answered whole, as the command's --json
// writes it, up to the bound of one answer, as the closed box's is.
TEST_F(Workbench, ARangeOfTheNewBoxesIsTheCommandsAndBounded) {
    auto client = Client();
    auto res = client.Post("/api/bandpass", R"({"code":3,"pmax":100,"flm":30,"vr":20,"vf":"10:14:2","fb":60,"dt":80})",
                           "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200) << res->body.substr(0, 200);
    EXPECT_TRUE(res->body == CommandOut({"bandpass", "3", "--pmax", "100", "--flm", "30", "--vr", "20", "--vf",
                                         "10:14:2", "--fb", "60", "--dt", "80", "--json"}));
    EXPECT_EQ(Json::parse(res->body).size(), 3u);
    res = client.Post("/api/radiator",
                      R"({"code":3,"pmax":100,"flm":30,"vb":"1:99999:1","sp":300,"mmp":50,"cmp":0.5})",
                      "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 413);
    EXPECT_EQ(Json::parse(res->body), Json({{"error", "the range gives 99999 designs; at most 2000 are answered at once"},
                                            {"input", "vb"}}));
}

// Every input the option table gives a page is taken by the kind's
// design: none is refused as unknown or left without a place.
TEST_F(Workbench, EveryPageInputOfTheTablesIsTaken) {
    auto client = Client();
    const Json table = Json::parse(client.Get("/api/options")->body);
    for (const char* kind : {"closed", "reflex", "bandpass", "radiator"}) {
        ASSERT_TRUE(table.contains(kind)) << kind;
        for (const Json& row : table[kind]) {
            const std::string name = row["name"];
            const auto res = client.Post(std::string("/api/") + kind + "/saved",
                                         Json{{"code", 3}, {name, "x"}}.dump(), "application/json");
            ASSERT_TRUE(res) << kind << " " << name;
            const std::string error = Json::parse(res->body).value("error", "");
            EXPECT_EQ(error.find("unknown input"), std::string::npos) << kind << " " << name << ": " << error;
            EXPECT_NE(res->status, 500) << kind << " " << name << ": " << error;
        }
    }
}

// The pages gather their fields by the rows' groups: each input of the
// build, the chain and the analyses in its own section, whatever box.
TEST_F(Workbench, EachInputIsInItsSection) {
    const Json table = Json::parse(Client().Get("/api/options")->body);
    const std::map<std::string, std::string> kGroups = {
        {"pmax", "box"},         {"vb", "box"},          {"drivers", "build"}, {"wiring", "build"},
        {"isobaric", "build"},   {"ports", "build"},     {"slot", "build"},    {"end", "build"},
        {"volts", "chain"},      {"highpass", "chain"},  {"linkwitz", "chain"}, {"peq", "chain"},
        {"room", "chain"},       {"xlin", "analyses"},   {"wall", "analyses"}, {"driver-volume", "analyses"},
    };
    for (const char* kind : {"closed", "reflex", "bandpass", "radiator"})
        for (const Json& row : table[kind]) {
            const auto expected = kGroups.find(row["name"].get<std::string>());
            if (expected != kGroups.end()) {
                EXPECT_EQ(row["group"], expected->second) << kind << " " << row["name"];
            }
        }
    for (const Json& row : table["graph"]) EXPECT_EQ(row["group"], "graph") << row["name"];
    // An equaliser is given again and again; a flag has no form.
    for (const Json& row : table["closed"]) {
        if (row["name"] == "peq") {
            EXPECT_TRUE(row["repeats"]);
        }
        if (row["name"] == "isobaric") {
            EXPECT_EQ(row["type"], "flag");
        }
    }
}

}  // namespace
}  // namespace tvk::workbench::test
