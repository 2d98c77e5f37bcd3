// TVKARCH and a browser saving the same record of one archive file: the
// second save is refused, whichever it is, and the first is kept whole.
#include <nlohmann/json.hpp>

#include "platform/devices/device_factory.h"
#include "programs/tvkarch/tvkarch.h"
#include "tests/support/memory/test_platform.h"
#include "tests/workbench/workbench_fixture.h"

namespace tvk::workbench::test {
namespace {

using Json = nlohmann::json;

// TVKARCH's modification of driver 3: the model typed anew, the other
// fields confirmed, then the two confirmations of the save.
const std::string kModifyKeys = "2{Enter}3{Enter}MINE{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}s{Enter}s{Enter}{Enter}";
constexpr const char* kLastQuestion = "confermi variazione";
constexpr const char* kChanged = " record modificato da un altro programma - premi <RETURN> ";

class SharedRecord : public Workbench {
protected:
    // Runs TVKARCH on the archive file itself, calling `at_question` once
    // when it asks for the last confirmation; true when it showed `message`.
    bool RunTvkarchShowing(const std::function<void()>& at_question, const char* message) {
        TestPlatform t(kModifyKeys);
        auto file = MakeFileRecordFile(2000);
        Settings settings;
        settings.archive_path = archive;
        Platform p{t.console, t.keyboard, t.graphics, t.printer, *file, t.start, settings};
        bool asked = false, shown = false;
        t.keyboard.on_wait = [&](size_t) {
            if (!asked && t.RowBytes(25).find(kLastQuestion) != std::string::npos) {
                asked = true;
                if (at_question) at_question();
            }
            shown |= t.RowBytes(25).find(message) != std::string::npos;
        };
        RunUntilStop([&] { return RunTvkarch(p); });
        EXPECT_TRUE(asked) << t.Screen();
        return shown;
    }

    // The browser's save of FS over the record as it loaded it.
    int BrowserSave(const std::string& loaded, const std::string& tag, const char* fs) {
        Json j = Json::parse(loaded);
        j["FS"] = Json::parse(fs);
        return Client().Put("/api/drivers/3", {{"If-Match", tag}, {"Origin", "http://" + host}}, j.dump(),
                            "application/json")->status;
    }
    Json Stored() { return Json::parse(CommandOut({"show", "3", "--json"})); }
};

TEST_F(SharedRecord, TvkarchsSaveAfterTheBrowsersIsRefused) {
    int browser = 0;
    const bool refused = RunTvkarchShowing(
        [&] {
            const auto loaded = Client().Get("/api/drivers/3");
            browser = BrowserSave(loaded->body, loaded->get_header_value("ETag"), "40");
        },
        kChanged);
    EXPECT_EQ(browser, 200);
    EXPECT_TRUE(refused);
    EXPECT_EQ(Stored()["FS"], 40);
    EXPECT_EQ(Stored()["model"], "WOOFER 21");
}

TEST_F(SharedRecord, TheBrowsersSaveAfterTvkarchsIsRefused) {
    const auto loaded = Client().Get("/api/drivers/3");
    const bool refused = RunTvkarchShowing(nullptr, kChanged);
    EXPECT_FALSE(refused);
    const std::string after_tvkarch = ArchiveBytes();
    EXPECT_EQ(Stored()["model"], "MINE");
    EXPECT_EQ(BrowserSave(loaded->body, loaded->get_header_value("ETag"), "40"), 409);
    EXPECT_EQ(ArchiveBytes(), after_tvkarch);
}

}  // namespace
}  // namespace tvk::workbench::test
