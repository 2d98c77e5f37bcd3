// The design routes on the typed answers of the designs: each kind of
// failure its status, the input concerned named apart from the reason; a
// range answered only up to a bound; a plot made without touching a file.
#include <chrono>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <nlohmann/json.hpp>

#include "platform/files/file_descriptor.h"
#include "tests/workbench/workbench_fixture.h"

namespace tvk::workbench::test {
namespace {

using Json = nlohmann::json;

TEST_F(Workbench, EachKindOfADesignsFailureHasItsStatusAndNamesItsInput) {
    struct Case {
        const char* name;
        const char* path;
        std::string body;
        int status;
        std::string input;   // "" : none named
        std::string reason;  // the whole reason, without the input's name
    };
    const std::vector<Case> cases = {
        {"a number that is none", "/api/reflex", R"({"code": 3, "pmax": "lots", "flm": 30, "align": "B4"})", 400,
         "pmax", "\"lots\" is not a number"},
        {"no driver there", "/api/closed", R"({"code": 9, "pmax": 100, "flm": 30, "vb": 40})", 404, "code",
         "no driver with code 9"},
        {"a value the procedure refuses", "/api/reflex", R"({"code": 3, "pmax": 100, "flm": 30, "align": "B4", "ql": 1})",
         422, "ql", "QL must be above 2 (QL too low)"},
        {"a range beyond what one answer holds", "/api/closed", R"({"code": 3, "pmax": 100, "flm": 30, "vb": "1:99999:1"})",
         413, "vb", "the range gives 99999 designs; at most 2000 are answered at once"},
        {"a closed box's size its rule refuses", "/api/closed", R"({"code": 3, "pmax": 100, "flm": 30, "fc": 10})", 422,
         "fc",
         "the box resonance must be above the driver's resonance FS (a closed box only raises it: at or below FS the "
         "volume would be below 0)"},
        {"a box set by hand without its QL", "/api/reflex", R"({"code": 3, "pmax": 100, "flm": 30, "vb": 20, "fb": 40})",
         400, "ql", "a box set by hand needs QL"},
        {"its saved inputs", "/api/reflex/saved", R"({"code": 3, "pmax": 100, "flm": "3O", "align": "B4"})", 400, "flm",
         "\"3O\" is not a number"},
        {"its curves", "/api/closed/curves", R"({"code": 3, "pmax": 100, "flm": 30, "vb": "4O"})", 400, "vb",
         "\"4O\" is not a number"},
    };
    auto client = Client();
    for (const Case& c : cases) {
        const auto res = client.Post(c.path, c.body, "application/json");
        ASSERT_TRUE(res) << c.name;
        EXPECT_EQ(res->status, c.status) << c.name << ": " << res->body;
        const Json answer = Json::parse(res->body);
        EXPECT_EQ(answer["error"], c.reason) << c.name;
        EXPECT_EQ(answer.value("input", ""), c.input) << c.name;
    }
    // The graph's address names its input alike.
    for (const char* path : {"/plot/closed.svg?code=3&pmax=100&flm=30&vb=4O", "/plot/closed.svg?code=3&pmax=100&flm=30&fc=10"}) {
        const auto res = client.Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(Json::parse(res->body).value("input", ""), std::string(path).ends_with("fc=10") ? "fc" : "vb") << path;
    }
    // A missing driver in the words of the driver route.
    EXPECT_EQ(Json::parse(client.Get("/api/drivers/9")->body)["error"], "no driver with code 9");
}

TEST_F(Workbench, ARangeWithinTheBoundIsAnsweredWhole) {
    // Two thousand designs take long in a checker's build: the client waits.
    auto client = Client();
    client.set_read_timeout(std::chrono::minutes(5));
    const auto res = client.Post("/api/closed", R"({"code": 3, "pmax": 100, "flm": 30, "vb": "10:2009:1"})",
                                   "application/json");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body.substr(0, 200);
    EXPECT_EQ(Json::parse(res->body).size(), 2000u);
}

// The names of the files created, written or removed in `folder` while
// `work` runs.
std::vector<std::string> FilesTouched(const std::string& folder, const std::function<void()>& work) {
    FileDescriptor watch(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    EXPECT_TRUE(watch.valid());
    EXPECT_GE(::inotify_add_watch(watch.get(), folder.c_str(), IN_CREATE | IN_MODIFY | IN_DELETE | IN_MOVED_TO), 0);
    work();
    std::vector<std::string> names;
    alignas(inotify_event) char buf[4096];
    for (ssize_t n; (n = ::read(watch.get(), buf, sizeof buf)) > 0;)
        for (char* p = buf; p < buf + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            names.emplace_back(e->len ? e->name : "");
            p += sizeof(inotify_event) + e->len;
        }
    return names;
}

TEST_F(Workbench, APlotIsDrawnWithoutAFileAnywhere) {
    auto client = Client();
    const std::vector<std::string> plots = {
        "/plot/closed.svg?code=3&pmax=100&flm=30&vb=40",
        "/plot/reflex.svg?code=3&pmax=100&flm=30&align=B4&graph=impedance",
    };
    // The temporary folder the archive's own while the plots are drawn, so
    // that one watch sees both (and no other test's files).
    const char* before = std::getenv("TMPDIR");
    const std::string kept = before ? before : "";
    ::setenv("TMPDIR", Folder().c_str(), 1);
    const auto touched = FilesTouched(Folder(), [&] {
        for (const std::string& plot : plots) {
            const auto res = client.Get(plot);
            ASSERT_TRUE(res);
            EXPECT_EQ(res->status, 200) << plot;
            EXPECT_NE(res->body.find("<svg"), std::string::npos) << plot;
        }
    });
    if (before) ::setenv("TMPDIR", kept.c_str(), 1);
    else ::unsetenv("TMPDIR");
    EXPECT_TRUE(touched.empty()) << touched.size() << " files, the first " << touched.front();
}

}  // namespace
}  // namespace tvk::workbench::test

namespace tvk::workbench::test {
namespace {

// The pages choose their graphs and show their defaults from the server's
// table: each graph it offers is drawn for the boxes it names, and
// refused for the others.
TEST_F(Workbench, TheOptionTableOffersTheGraphsTheDesignsDraw) {
    auto client = Client();
    const auto res = client.Get("/api/options");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    const Json table = Json::parse(res->body);
    ASSERT_FALSE(table["graphs"].empty());
    const std::pair<std::string, std::string> kBoxes[] = {
        {"closed", "vb=40"},
        {"reflex", "align=B4"},
        {"bandpass", "gain=3&dt=80"},
        {"radiator", "align=B4&sp=300&mmp=50&cmp=0.5"},
    };
    std::set<std::string> kinds;
    for (const Json& g : table["graphs"]) {
        const std::string name = g["name"];
        kinds.insert(name);
        const std::string inputs = "code=3&pmax=100&flm=30&xlin=6&graph=" + name;
        for (const auto& [box, own] : kBoxes) {
            const bool has = std::find(g["boxes"].begin(), g["boxes"].end(), box) != g["boxes"].end();
            EXPECT_EQ(client.Get("/plot/" + box + ".svg?" + own + "&" + inputs)->status, has ? 200 : 422)
                << name << " of a " << box << " box";
        }
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"level", "excursion", "group-delay", "impedance", "port-speed",
                                            "max-spl", "phase", "radiator-excursion"}));
    const auto option = [&](const char* kind, const char* name) {
        for (const Json& o : table[kind])
            if (o["name"] == name) return o;
        return Json();
    };
    EXPECT_EQ(option("graph", "from")["default"], "10");
    EXPECT_EQ(option("graph", "to")["default"], "1000");
    EXPECT_EQ(option("closed", "wall")["default"], "18");
    EXPECT_EQ(option("reflex", "ql")["range"], "above 2");
    // The pages cut values for reading by the command's own rules.
    EXPECT_EQ(table["reading"]["rules"]["QTC"]["figures"], 3);
    EXPECT_EQ(table["reading"]["rules"]["BOX_INNER"]["decimals"], 0);
    EXPECT_EQ(table["reading"]["other"]["figures"], 4);
}

}  // namespace
}  // namespace tvk::workbench::test

namespace tvk::workbench::test {
namespace {

// The server designs from its copy of the archive; a driver another
// program changes, by replacing the file or writing into it, is designed
// anew at the next request.
TEST_F(Workbench, ADriverChangedByAnotherProgramIsDesignedAnew) {
    const std::string design = R"({"code": 3, "pmax": 100, "flm": 30, "vb": 40})";
    const std::vector<std::string> args = {"closed", "3", "--pmax", "100", "--flm", "30", "--vb", "40", "--json"};
    auto client = Client();
    const std::string before = client.Post("/api/closed", design, "application/json")->body;
    ASSERT_EQ(before, CommandOut(args));
    const std::string original = ArchiveBytes();

    const std::string csv = Folder() + "/changed.csv";
    std::ofstream(csv) << "code,model,DE,CMS,FS,QTS,RE,QMS,MS,QES,MA,BL,VAS,SPL,PA,XC,PO,V\n"
                          "3,WOOFER 21,168,0.7495944,28,0.36444443,5.8,4.1,33,0.4,0,9.808575,51.433025,89.59663,0,0,0,0\n";
    std::string out, err;
    ASSERT_EQ(Command({"import", csv, "--replace"}, out, err), 0) << err;  // the file replaced
    const std::string changed = ArchiveBytes();
    const std::string replaced = client.Post("/api/closed", design, "application/json")->body;
    EXPECT_NE(replaced, before);
    EXPECT_EQ(replaced, CommandOut(args));

    {  // the old bytes written back into the same file, as a record is saved in place
        std::fstream file(archive, std::ios::in | std::ios::out | std::ios::binary);
        file.write(original.data(), std::streamsize(original.size()));
    }
    EXPECT_EQ(client.Post("/api/closed", design, "application/json")->body, before);
    ASSERT_NE(changed, original);
}

}  // namespace
}  // namespace tvk::workbench::test
