// A side file beside the archive whose entries are not all sound: a
// driver's page still answers, with the rated data that can be used, and
// a page's save of rated data still goes through.
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "tests/workbench/workbench_fixture.h"

namespace tvk::workbench::test {
namespace {

using Json = nlohmann::json;

class BadSideFile : public Workbench {
protected:
    void WriteSide(const std::string& text) const { std::ofstream(archive + ".extra.json") << text; }
    httplib::Result Get(int code) { return Client().Get(("/api/drivers/" + std::to_string(code)).c_str()); }
};

TEST_F(BadSideFile, EveryDriverPageAnswersWithWhatCanBeUsed) {
    // Driver 1's entry lies beyond the archive's range, driver 3's is given
    // twice, driver 7's is sound.
    WriteSide("{\"1\": {\"model\": \"SMALL ONE\", \"XLIN\": 1e300},\n"
              " \"3\": {\"model\": \"WOOFER 21\", \"PE\": 50},\n"
              " \"3\": {\"model\": \"WOOFER 21\", \"PE\": 60},\n"
              " \"7\": {\"model\": \"<script>alert(1)\", \"LE\": 1.5}}\n");
    const struct {
        int code;
        const char* key;
        Json value;
    } cases[] = {{1, "XLIN", nullptr}, {3, "PE", nullptr}, {7, "LE", 1.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const auto res = Get(c.code);
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200) << res->body;
        EXPECT_EQ(Json::parse(res->body)[c.key], c.value);
        EXPECT_EQ(res->body, CommandOut({"show", std::to_string(c.code), "--json"}));
    }

    // The page's save of driver 1 puts a sound entry in place of the bad one.
    const auto loaded = Get(1);
    Json driver = Json::parse(loaded->body);
    driver["XLIN"] = 4;
    const auto saved = Client().Put("/api/drivers/1", {{"If-Match", loaded->get_header_value("ETag")}}, driver.dump(),
                                    "application/json");
    ASSERT_EQ(saved->status, 200) << saved->body;
    EXPECT_EQ(Json::parse(Get(1)->body)["XLIN"], 4);
}

// A side file that is no JSON at all (or nested past the bound) leaves the
// record shown, without rated data, and says why in a notice; a page's save
// then refuses to write over that file.
TEST_F(BadSideFile, ASideFileThatIsNotOneIsToldBesideTheRecord) {
    for (const std::string& text : {std::string("not json at all"), "{\"3\": " + std::string(100, '[')}) {
        SCOPED_TRACE(text.substr(0, 20));
        WriteSide(text);
        const auto res = Get(3);
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200) << res->body;
        EXPECT_EQ(res->body, CommandOut({"show", "3", "--json"}));
        EXPECT_TRUE(Json::parse(res->body)["PE"].is_null());
        EXPECT_NE(res->get_header_value("X-Tarvek-Notice").find("extra.json"), std::string::npos);

        Json driver = Json::parse(res->body);
        driver["PE"] = 40;
        const auto saved = Client().Put("/api/drivers/3", {{"If-Match", res->get_header_value("ETag")}},
                                        driver.dump(), "application/json");
        ASSERT_TRUE(saved);
        EXPECT_NE(saved->status, 200);
        std::ifstream in(archive + ".extra.json");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
    }
}

}  // namespace
}  // namespace tvk::workbench::test
