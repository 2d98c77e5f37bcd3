// What a hostile page or script sends: bodies nested far deeper than any
// document of the suite, and texts holding control characters.  Each is
// refused with its reason, nothing is written, and the server goes on.
#include <nlohmann/json.hpp>

#include "tests/workbench/workbench_fixture.h"

namespace tvk::workbench::test {
namespace {

using Json = nlohmann::json;

// Deep enough that a recursive walk of it exhausts a thread's stack, and
// still well within a body's limit.
constexpr size_t kVeryDeep = 400000;

std::string Nested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Texts one after another, built by appending (a literal before a
// temporary string sets off the compiler's false overlap alarm).
std::string Joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts) text.append(part);
    return text;
}

const std::string kReflex = R"({"code": 3, "pmax": 100, "flm": 30, "align": "B4"})";

TEST_F(Workbench, BodiesNestedTooDeepAreRefusedAndTheServerGoesOn) {
    auto client = Client();
    const std::string tag = client.Get("/api/drivers/3")->get_header_value("ETag");
    const std::string saved = client.Post("/api/reflex/saved", kReflex, "application/json")->body;
    // A member of a design in the array, nested to 33 levels in all, is
    // refused as a body nested hundreds of thousands deep is.
    std::string beyond = saved;
    beyond.insert(beyond.find("\"options\""), "\"deep\": " + Nested(31) + ", ");
    struct Case {
        const char* name;
        const char* method;
        std::string path, body;
        int status;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"a design to overlay", "POST", "/plot/compare.svg", Joined({R"([{"command": "closed", "x": )", Nested(kVeryDeep), "}]"}), 400,
         "nested more than 32 deep"},
        {"a design's member", "POST", "/plot/compare.svg", Joined({"[", beyond, "]"}), 400, "nested more than 32 deep"},
        {"a design's inputs", "POST", "/api/reflex", Nested(kVeryDeep), 400, "one JSON object"},
        {"a driver", "PUT", "/api/drivers/3", Joined({R"({"code": 3, "x": )", Nested(kVeryDeep), "}"}), 422,
         "nested more than 32 deep"},
        {"an import", "POST", "/api/import", Joined({R"([{"code": 9, "x": )", Nested(kVeryDeep), "}]"}), 422,
         "nested more than 32 deep"},
    };
    const std::string before = ArchiveBytes();
    for (const Case& c : cases) {
        const httplib::Headers headers = {{"If-Match", tag}};
        const auto res = std::string(c.method) == "PUT"
                             ? client.Put(c.path.c_str(), headers, c.body, "application/json")
                             : client.Post(c.path.c_str(), c.body, "application/json");
        ASSERT_TRUE(res) << c.name << ": no answer";
        EXPECT_EQ(res->status, c.status) << c.name << ": " << res->body;
        EXPECT_NE(res->body.find(c.reason), std::string::npos) << c.name << ": " << res->body;
    }
    EXPECT_EQ(ArchiveBytes(), before);
    // Nesting to the bound, 32 levels, is no refusal of its own.
    std::string within = saved;
    within.insert(within.find("\"options\""), "\"deep\": " + Nested(30) + ", ");
    EXPECT_EQ(client.Post("/plot/compare.svg", Joined({"[", within, "]"}), "application/json")->status, 200);
}

TEST_F(Workbench, ControlCharactersInTextsAreRefusedNamingTheInput) {
    auto client = Client();
    const auto loaded = client.Get("/api/drivers/3");
    const std::string tag = loaded->get_header_value("ETag");
    const std::string saved = client.Post("/api/reflex/saved", kReflex, "application/json")->body;
    Json nul_option = Json::parse(saved);
    nul_option["options"]["align"] = std::string("B4\0x", 4);
    Json driver = Json::parse(loaded->body);
    driver["FS"] = std::string("33\0", 3);
    struct Case {
        const char* name;
        const char* method;
        std::string path, body;
        int status;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"a NUL in a text", "POST", "/api/reflex", R"({"code": 3, "pmax": 100, "flm": 30, "align": "B4\u0000x"})", 400,
         "\"align\": control character U+0000"},
        {"a tab in a number's text", "POST", "/api/closed", R"({"code": 3, "pmax": "100\t", "flm": 30, "vb": 40})", 400,
         "\"pmax\": control character U+0009"},
        {"a delete in an input's name", "POST", "/api/closed/curves",
         R"({"code": 3, "pmax": 100, "flm": 30, "vb": 40, "wa\u007fll": 18})", 400,
         "the name of an input: control character U+007F"},
        {"a NUL in a plot's address", "GET", "/plot/reflex.svg?code=3&pmax=100&flm=30&align=B4%00x", "", 400,
         "\"align\": control character U+0000"},
        {"a NUL in a kept design", "POST", "/plot/compare.svg", Joined({"[", nul_option.dump(), "]"}), 400,
         "\"align\": control character U+0000"},
        {"a newline in an overlay's graph", "POST", "/plot/compare.svg?graph=level%0A", Joined({"[", saved, "]"}), 400,
         "\"graph\": control character U+000A"},
        {"a NUL in a driver's value", "PUT", "/api/drivers/3", driver.dump(), 422, "FS: control character U+0000"},
        {"a NUL in a flag of the address", "PUT", "/api/drivers/3?derive=%00", loaded->body, 400,
         "\"derive\": control character U+0000"},
        {"a NUL in an import's flag", "POST", "/api/import?dry-run=%00", "code,model\n", 400,
         "\"dry-run\": control character U+0000"},
    };
    const std::string before = ArchiveBytes();
    for (const Case& c : cases) {
        const std::string method = c.method;
        const auto res = method == "GET"   ? client.Get(c.path.c_str())
                         : method == "PUT" ? client.Put(c.path.c_str(), {{"If-Match", tag}}, c.body, "application/json")
                                           : client.Post(c.path.c_str(), c.body, "application/json");
        ASSERT_TRUE(res) << c.name;
        EXPECT_EQ(res->status, c.status) << c.name << ": " << res->body;
        const Json answer = Json::parse(res->body, nullptr, false);
        ASSERT_TRUE(answer.is_object()) << c.name << ": " << res->body;
        EXPECT_NE(answer["error"].get<std::string>().find(c.reason), std::string::npos) << c.name << ": " << res->body;
    }
    EXPECT_EQ(ArchiveBytes(), before);
}

}  // namespace
}  // namespace tvk::workbench::test
