// A driver's rated data (XLIN, PE, LE) saved from a page: written to the
// side file beside the archive under the archive's whole-range lock, only
// when they change, never when the record's save is refused; a stale
// entry is replaced only by values given.
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/devices/device_factory.h"
#include "tests/workbench/workbench_fixture.h"

namespace tvk::workbench::test {
namespace {

using Json = nlohmann::json;

class RatedSave : public Workbench {
protected:
    std::string SidePath() const { return archive + ".extra.json"; }
    std::string Side() const {
        std::ifstream in(SidePath(), std::ios::binary);
        return in ? std::string((std::istreambuf_iterator<char>(in)), {}) : "(none)";
    }
    struct Loaded {
        Json driver;
        std::string tag;
    };
    Loaded Load(int code) {
        const auto res = Client().Get(("/api/drivers/" + std::to_string(code)).c_str());
        EXPECT_EQ(res->status, 200);
        return {Json::parse(res->body), res->get_header_value("ETag")};
    }
    httplib::Result Put(int code, const Json& driver, const std::string& tag) {
        return Client().Put(("/api/drivers/" + std::to_string(code)).c_str(), {{"If-Match", tag}}, driver.dump(),
                            "application/json");
    }
};

TEST_F(RatedSave, ChangedRatedDataGoToTheSideFileAndOnlyThen) {
    Loaded d = Load(3);
    EXPECT_TRUE(d.driver["XLIN"].is_null());

    // A value of the record changed, the rated data not: no side file.
    d.driver["FS"] = 33;
    auto res = Put(3, d.driver, d.tag);
    ASSERT_EQ(res->status, 200) << res->body;
    EXPECT_EQ(Side(), "(none)");

    d = Load(3);
    d.driver["XLIN"] = 6.5;
    d.driver["LE"] = 1.25;
    res = Put(3, d.driver, d.tag);
    ASSERT_EQ(res->status, 200) << res->body;
    EXPECT_EQ(res->body, CommandOut({"show", "3", "--json"}));
    const Json shown = Json::parse(res->body);
    EXPECT_EQ(shown["XLIN"], 6.5);
    EXPECT_EQ(shown["LE"], 1.25);
    EXPECT_TRUE(shown["PE"].is_null());
    const std::string written = Side();
    EXPECT_EQ(Json::parse(written), Json::parse(R"({"3": {"model": "WOOFER 21", "XLIN": 6.5, "LE": 1.25}})"));
    // The design commands take them from there.
    EXPECT_NE(CommandOut({"reflex", "3", "--pmax", "100", "--flm", "30", "--align", "B4", "--json"}).find("P_XLIN"),
              std::string::npos);

    // Saved again as loaded: the side file is not rewritten.
    const auto before = std::filesystem::last_write_time(SidePath());
    d = Load(3);
    ASSERT_EQ(Put(3, d.driver, d.tag)->status, 200);
    EXPECT_EQ(Side(), written);
    EXPECT_EQ(std::filesystem::last_write_time(SidePath()), before);

    // All three emptied: the entry goes.
    d = Load(3);
    d.driver["XLIN"] = nullptr;
    d.driver["LE"] = nullptr;
    ASSERT_EQ(Put(3, d.driver, d.tag)->status, 200);
    EXPECT_EQ(Json::parse(Side()), Json::object());
}

TEST_F(RatedSave, ARefusedSaveWritesNeitherTheRecordNorTheSideFile) {
    std::ofstream(SidePath()) << R"({"3": {"model": "WOOFER 21", "XLIN": 4}})" << "\n";
    const std::string side = Side();
    const Loaded d = Load(3);
    struct Case {
        const char* name;
        std::function<Json(Json)> change;
        std::string tag;
        int status;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"another program's change since", [](Json j) { j["XLIN"] = 9; return j; }, "\"00\"", 409,
         "record modificato da un altro programma"},
        {"a record value refused", [](Json j) { j["XLIN"] = 9; j["FS"] = "fast"; return j; }, d.tag, 422, "driver:1: FS"},
        {"a negative XLIN", [](Json j) { j["XLIN"] = -2; return j; }, d.tag, 422, "driver:1: XLIN"},
        {"a PE that is no number", [](Json j) { j["PE"] = "lots"; return j; }, d.tag, 422, "driver:1: PE"},
    };
    const std::string archive_before = ArchiveBytes();
    for (const Case& c : cases) {
        const auto res = Put(3, c.change(d.driver), c.tag);
        ASSERT_TRUE(res) << c.name;
        EXPECT_EQ(res->status, c.status) << c.name << ": " << res->body;
        EXPECT_NE(res->body.find(c.reason), std::string::npos) << c.name << ": " << res->body;
        EXPECT_EQ(Side(), side) << c.name;
        EXPECT_EQ(ArchiveBytes(), archive_before) << c.name;
    }
}

TEST_F(RatedSave, APageThatLoadedOlderRatedDataIsRefusedAsForAChangedRecord) {
    Loaded first = Load(3);
    Loaded second = Load(3);
    second.driver["XLIN"] = 6;
    const auto newer = Put(3, second.driver, second.tag);
    ASSERT_EQ(newer->status, 200) << newer->body;
    // The record's bytes are as they were, its rated data are not: the
    // validator tells them apart.
    EXPECT_NE(newer->get_header_value("ETag"), first.tag);
    EXPECT_EQ(newer->get_header_value("ETag"), Load(3).tag);

    const std::string side = Side(), archive_before = ArchiveBytes();
    first.driver["FS"] = 31;
    const auto stale = Put(3, first.driver, first.tag);
    ASSERT_TRUE(stale);
    EXPECT_EQ(stale->status, 409) << stale->body;
    EXPECT_NE(stale->body.find("changed by another program"), std::string::npos) << stale->body;
    EXPECT_EQ(Side(), side);
    EXPECT_EQ(ArchiveBytes(), archive_before);

    // Deleting needs the record as loaded, whatever the side file says.
    const auto gone = Client().Delete("/api/drivers/3", {{"If-Match", Load(3).tag}});
    EXPECT_EQ(gone->status, 200) << gone->body;
}

TEST_F(RatedSave, AStaleEntryStaysUntilValuesAreGivenForTheDriverStoredNow) {
    std::ofstream(SidePath()) << R"({"3": {"model": "THE DRIVER BEFORE", "XLIN": 4, "PE": 50}})" << "\n";
    const std::string stale = Side();
    Loaded d = Load(3);
    EXPECT_EQ(d.driver["RATED_STALE_MODEL"], "THE DRIVER BEFORE");
    EXPECT_TRUE(d.driver["XLIN"].is_null());

    // Saved as loaded, the notice of the stale entry in the body: the
    // notice is no value of the driver, and nothing changes beside it.
    d.driver["QMS"] = 4.5;
    auto res = Put(3, d.driver, d.tag);
    ASSERT_EQ(res->status, 200) << res->body;
    EXPECT_EQ(Json::parse(res->body)["QMS"], 4.5);
    EXPECT_EQ(Side(), stale);

    d = Load(3);
    d.driver["XLIN"] = 5;
    d.driver["RATED_STALE_MODEL"] = "SOMETHING ELSE";
    res = Put(3, d.driver, d.tag);
    ASSERT_EQ(res->status, 200) << res->body;
    const Json shown = Json::parse(res->body);
    EXPECT_EQ(shown["XLIN"], 5);
    EXPECT_TRUE(shown["PE"].is_null());
    EXPECT_TRUE(shown["RATED_STALE_MODEL"].is_null());
    EXPECT_EQ(Json::parse(Side()), Json::parse(R"({"3": {"model": "WOOFER 21", "XLIN": 5}})"));
}

TEST_F(RatedSave, TheSideFileIsWrittenOnlyOnceEveryOtherProgramLetsGoOfTheArchive) {
    Loaded d = Load(3);
    d.driver["PE"] = 120;
    // Another program holds one record of the archive (TVKARCH editing
    // driver 1): the save of driver 3 goes through, and its rated data
    // wait for the whole archive.
    const std::unique_ptr<RecordFile> other = MakeFileRecordFile(2000);
    ASSERT_EQ(other->Open(archive), 0);
    ASSERT_EQ(other->LockRecords(1, 1, RecordLock::Exclusive), 0);
    bool written_while_held = true;
    std::string record_while_held;
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        written_while_held = std::filesystem::exists(SidePath());
        record_while_held = ArchiveBytes().substr(2 * 86, 86);
        other->UnlockRecords();
    });
    const auto start = std::chrono::steady_clock::now();
    const auto res = Put(3, d.driver, d.tag);
    const auto waited = std::chrono::steady_clock::now() - start;
    release.join();
    ASSERT_EQ(res->status, 200) << res->body;
    EXPECT_GE(waited, std::chrono::milliseconds(350));
    EXPECT_FALSE(written_while_held);
    // The record itself was saved under its own lock meanwhile.
    EXPECT_EQ(record_while_held, ArchiveBytes().substr(2 * 86, 86));
    EXPECT_EQ(Json::parse(Side())["3"]["PE"], 120);
    other->Close();
}

}  // namespace
}  // namespace tvk::workbench::test
