// A driver's rated data (XLIN, PE, LE) saved from a page with its record:
// both under the archive's whole-range lock, the side file written only
// when they change, neither when the save is refused or cannot be
// finished; a stale entry is replaced only by values given.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

#include "archive/archive_file.h"
#include "archive/rated_data.h"
#include "platform/devices/device_factory.h"
#include "tests/archive/os_fixtures.h"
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
    EXPECT_EQ(d.driver["derived"]["RATED_STALE_MODEL"], "THE DRIVER BEFORE");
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
    d.driver["derived"]["RATED_STALE_MODEL"] = "SOMETHING ELSE";
    res = Put(3, d.driver, d.tag);
    ASSERT_EQ(res->status, 200) << res->body;
    const Json shown = Json::parse(res->body);
    EXPECT_EQ(shown["XLIN"], 5);
    EXPECT_TRUE(shown["PE"].is_null());
    EXPECT_TRUE(shown["derived"]["RATED_STALE_MODEL"].is_null());
    EXPECT_EQ(Json::parse(Side()), Json::parse(R"({"3": {"model": "WOOFER 21", "XLIN": 5}})"));
}

// Another program holds one record of the archive (TVKARCH editing
// driver 1) while a page saves driver 3: nothing of the save is written
// until the whole archive is free, and then all of it.
class HeldRecord : public RatedSave {
protected:
    // The page's save of `d` while record 1 is held, `meanwhile` run in
    // another thread after a while, before the record is let go; the
    // answer, and how long it took.
    std::pair<httplib::Result, std::chrono::steady_clock::duration> SaveWhileHeld(const Loaded& d,
                                                                                  const std::function<void()>& meanwhile) {
        const std::unique_ptr<RecordFile> other = MakeFileRecordFile(2000);
        EXPECT_EQ(other->Open(archive), 0);
        EXPECT_EQ(other->LockRecords(1, 1, RecordLock::Exclusive), 0);
        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            meanwhile();
            other->UnlockRecords();
        });
        const auto start = std::chrono::steady_clock::now();
        auto res = Put(3, d.driver, d.tag);
        const auto waited = std::chrono::steady_clock::now() - start;
        release.join();
        other->Close();
        return {std::move(res), waited};
    }
};

TEST_F(HeldRecord, TheSaveWritesNothingUntilTheArchiveIsFreeThenAllOfIt) {
    Loaded d = Load(3);
    d.driver["PE"] = 120;
    d.driver["FS"] = 46;
    const std::string archive_before = ArchiveBytes();
    bool side_while_held = true;
    std::string archive_while_held;
    const auto [res, waited] = SaveWhileHeld(d, [&] {
        side_while_held = std::filesystem::exists(SidePath());
        archive_while_held = ArchiveBytes();
    });
    ASSERT_EQ(res->status, 200) << res->body;
    EXPECT_GE(waited, std::chrono::milliseconds(350));
    EXPECT_FALSE(side_while_held);
    EXPECT_EQ(archive_while_held, archive_before);
    EXPECT_EQ(Json::parse(Side())["3"]["PE"], 120);
    EXPECT_EQ(Json::parse(CommandOut({"show", "3", "--json"}))["FS"], 46);
    // The answer is the driver this save stored, with its validator.
    EXPECT_EQ(res->body, CommandOut({"show", "3", "--json"}));
    EXPECT_EQ(res->get_header_value("ETag"), Load(3).tag);
}

TEST_F(HeldRecord, ARecordSavedWhileThePageWaitedRefusesItWithNothingOfItWritten) {
    Loaded d = Load(3);
    d.driver["FS"] = 46;
    d.driver["XLIN"] = 7;
    // TVKARCH's checked save of driver 3 over the record it loaded before
    // the page saved: it lands while the page waits for the archive.
    const std::unique_ptr<RecordFile> tvkarch_file = MakeFileRecordFile(2000);
    ArchiveFile tvkarch{*tvkarch_file};
    ASSERT_FALSE(tvkarch.Open(archive));
    RecordRead got{};
    ASSERT_FALSE(tvkarch.Read(3, got));
    DriverRecord theirs = got.record;
    theirs.FS = 152;
    std::error_code their_save;
    const auto [res, waited] = SaveWhileHeld(d, [&] { their_save = tvkarch.Save(3, theirs, SaveOver::LoadedRecord); });
    (void)tvkarch.Close();
    EXPECT_FALSE(their_save) << their_save.message();
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 409) << res->body;
    EXPECT_NE(res->body.find("nothing was written"), std::string::npos) << res->body;
    EXPECT_EQ(Json::parse(CommandOut({"show", "3", "--json"}))["FS"], 152);
    EXPECT_EQ(Side(), "(none)");
}

// A full disk, as a file-size limit gives it, at either of the two writes
// of a save: the driver is left whole as it was, record and rated data.
TEST_F(RatedSave, AFullDiskLeavesTheDriverAsItWasRecordAndRatedData) {
    struct Case {
        const char* name;
        int side_entries;  // of a driver not in the archive, filling the side file (0: no side file)
        int code;          // 999: a new driver, whose record makes the archive too large
    };
    const Case cases[] = {
        // 999 entries make a side file larger than the limit.
        {"the side file cannot be written", 999, 3},
        {"the archive cannot be written", 1, 999},
        {"the archive cannot be written, no side file before", 0, 999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RatedData filling;
        for (int code = 1; code <= c.side_entries; ++code) PutRated(filling, code, "A MODEL OF TWENTY CH", {1.5, 20.0, 0.5});
        std::filesystem::remove(SidePath());
        if (c.side_entries) {
            ASSERT_FALSE(SaveRatedData(SidePath(), filling));
        }
        Loaded d = c.code == 3 ? Load(3) : Loaded{Load(3).driver, ""};
        d.driver["code"] = c.code;
        d.driver["model"] = "A NEW ONE";
        d.driver["FS"] = 46;
        d.driver["XLIN"] = 7;
        const std::string archive_before = ArchiveBytes(), side_before = Side();
        const httplib::Headers precondition =
            c.code == 3 ? httplib::Headers{{"If-Match", d.tag}} : httplib::Headers{{"If-None-Match", "*"}};
        const auto res = [&] {
            tvk::testing::FileSizeLimit limit(16 * 1024);
            return Client().Put(("/api/drivers/" + std::to_string(c.code)).c_str(), precondition, d.driver.dump(),
                                "application/json");
        }();
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 500) << res->body;
        EXPECT_NE(res->body.find("File too large"), std::string::npos) << res->body;
        EXPECT_NE(res->body.find("nothing was written"), std::string::npos) << res->body;
        EXPECT_EQ(ArchiveBytes(), archive_before);
        EXPECT_EQ(Side(), side_before);
        // No temporary file of either write is left beside them.
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(Folder())) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        std::vector<std::string> expected = {"ALTOP", "drivers.csv"};
        if (c.side_entries) expected.insert(expected.begin() + 1, "ALTOP.extra.json");
        EXPECT_EQ(names, expected);
    }
}

}  // namespace
}  // namespace tvk::workbench::test
