// The routes of a design's analyses, curves, saved inputs and overlays give
// the tarvek command's own files for the same inputs, and refuse what the
// command refuses with its reasons.
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/workbench/workbench_fixture.h"

namespace tvk::workbench::test {
namespace {

using Json = nlohmann::json;

// Adds to the Workbench fixture the reading back of a file the command writes, so that a route's
// answer can be compared with it as one string of bytes.
class DesignFiles : public Workbench {
protected:
    // The file the command writes through `option` for `command`.
    std::string CommandFile(std::vector<std::string> command, const std::string& option, const std::string& name) {
        // The name is taken inside Folder(), so two calls in one test with the same name would
        // share a file, and the second could read the first one's leftovers if its command wrote
        // nothing. Callers therefore pass distinct names.
        const std::string file = Folder() + "/" + name;
        // Option and path go in as one argument, such as --curves=<folder>/c.json. The vector was
        // taken by value, so the caller's table of cases is not changed.
        command.push_back(option + "=" + file);
        CommandOut(command);
        // Binary mode keeps the bytes as written. A file that cannot be opened reads as an empty
        // string rather than an error, which is why the table test refuses an empty expectation.
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
};

// The expected text comes from running the command in the test, not from stored files. A change in
// the calculations moves both sides together, so this test tells only whether route and command
// agree, not whether the numbers are right.
TEST_F(DesignFiles, AnalysesCurvesSavedDesignsAndGraphsAreTheCommandsOwn) {
    struct Case {
        const char* name;
        const char* method;
        std::string path, body;
        std::vector<std::string> command;
        std::string option, file;  // empty: the command's standard output
    };
    // The same inputs stand here as arguments and below as JSON, with the code as the second
    // argument on one side and as "code" on the other. A value changed in one place must be
    // changed in the other, and in the addresses of the GET cases.
    const std::vector<std::string> closed = {"closed", "3", "--pmax", "100", "--flm", "30", "--vb", "40"};
    const std::vector<std::string> reflex = {"reflex", "3", "--pmax", "100", "--flm", "30", "--align", "B4"};
    // Takes its list by value, so each case extends a fresh copy and no option leaks from one case
    // into the next.
    const auto with = [](std::vector<std::string> args, std::initializer_list<std::string> more) {
        args.insert(args.end(), more);
        return args;
    };
    // Left without its closing brace on purpose: each case appends its own inputs and the brace,
    // as in closed_body + ', "ra": 0.5}'. Used alone it is not valid JSON.
    const std::string closed_body = R"({"code": 3, "pmax": 100, "flm": 30, "vb": 40)";
    const std::string reflex_body = R"({"code": 3, "pmax": 100, "flm": 30, "align": "B4")";
    const std::vector<Case> cases = {
        {"closed with every analysis input", "POST", "/api/closed",
         closed_body + R"(, "xlin": 6.5, "pe": 80, "le": 0.9, "wall": 15, "ratio": "1:1:1", "driver-volume": 1.5})",
         with(closed, {"--xlin", "6.5", "--pe", "80", "--le", "0.9", "--wall", "15", "--ratio", "1:1:1",
                       "--driver-volume", "1.5", "--json"}),
         "", ""},
        {"reflex with XLIN", "POST", "/api/reflex", reflex_body + R"(, "xlin": 6})", with(reflex, {"--xlin", "6", "--json"}),
         "", ""},
        {"closed curves", "POST", "/api/closed/curves", closed_body + R"(, "from": 20, "to": 200})",
         with(closed, {"--from", "20", "--to", "200"}), "--curves", "c.json"},
        {"reflex curves with the maximum SPL", "POST", "/api/reflex/curves", reflex_body + R"(, "xlin": 6})",
         with(reflex, {"--xlin", "6"}), "--curves", "r.json"},
        {"closed saved", "POST", "/api/closed/saved", closed_body + R"(, "ra": 0.5})", with(closed, {"--ra", "0.5"}),
         "--save", "c-saved.json"},
        {"reflex saved with its rated data", "POST", "/api/reflex/saved", reflex_body + R"(, "xlin": 6, "wall": 12})",
         with(reflex, {"--xlin", "6", "--wall", "12"}), "--save", "r-saved.json"},
        {"reflex graph of port speed", "GET", "/plot/reflex.svg?code=3&pmax=100&flm=30&align=B4&graph=port-speed", "",
         with(reflex, {"--graph", "port-speed"}), "--plot", "p.svg"},
        {"closed graph of the maximum SPL", "GET", "/plot/closed.svg?code=3&pmax=100&flm=30&vb=40&xlin=5&graph=max-spl",
         "", with(closed, {"--xlin", "5", "--graph", "max-spl"}), "--plot", "m.svg"},
    };
    auto client = Client();
    for (const Case& c : cases) {
        // The method is a char pointer, so it is made a string first; a plain == would compare
        // addresses and not the letters.
        const auto res = std::string(c.method) == "GET" ? client.Get(c.path.c_str())
                                                        : client.Post(c.path.c_str(), c.body, "application/json");
        // The result is false when no answer came at all, and must not be dereferenced then. An
        // ASSERT leaves the whole test, so the cases after a failing one are not run.
        ASSERT_TRUE(res) << c.name;
        EXPECT_EQ(res->status, 200) << c.name << ": " << res->body;
        const std::string expected = c.option.empty() ? CommandOut(c.command) : CommandFile(c.command, c.option, c.file);
        // Without this, a command that wrote nothing and a route that answered nothing would count
        // as equal.
        ASSERT_FALSE(expected.empty()) << c.name;
        EXPECT_EQ(res->body, expected) << c.name;
    }
}

TEST_F(DesignFiles, KeptDesignsAreDrawnAsTarvekPlotDrawsThem) {
    auto client = Client();
    const auto a = client.Post("/api/reflex/saved", R"({"code": 3, "pmax": 100, "flm": 30, "align": "QB3"})", "application/json");
    const auto b = client.Post("/api/closed/saved", R"({"code": 1, "pmax": 50, "flm": 40, "fc": 60})", "application/json");
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->status, 200) << a->body;
    // The command's plot of the same files, named as the legend names them.
    std::ofstream(Folder() + "/1.json") << a->body;
    // Each stream is a temporary destroyed at its semicolon, so both files are flushed and closed
    // before the command reads them.
    std::ofstream(Folder() + "/2.json") << b->body;
    const std::string expected =
        CommandFile({"plot", Folder() + "/1.json", Folder() + "/2.json", "--graph", "excursion"}, "--plot", "both.svg");

    // The two saved answers are joined as text, not parsed and written again, so the route gets
    // the very bytes that the command was given as files.
    const std::string designs = "[" + a->body + "," + b->body + "]";
    // A form-encoded body is no query: the graph comes from the address alone.
    for (const char* type : {"application/json", "application/x-www-form-urlencoded"}) {
        const auto res = client.Post("/plot/compare.svg?graph=excursion", designs, type);
        ASSERT_TRUE(res) << type;
        EXPECT_EQ(res->status, 200) << type << ": " << res->body;
        EXPECT_EQ(res->get_header_value("Content-Type"), "image/svg+xml");
        EXPECT_EQ(res->body, expected) << type;
        EXPECT_NE(res->body.find("1: 3 WOOFER 21 QB3"), std::string::npos);
        // Cuts the second legend entry from its place and code up to the next '<', where the SVG
        // text ends. The position is asserted first because substr throws when given npos.
        const size_t second = res->body.find("2: 1 ");
        ASSERT_NE(second, std::string::npos);
        const std::string legend = res->body.substr(second, res->body.find('<', second) - second);
        EXPECT_NE(legend.find(" closed"), std::string::npos) << legend;
        // Between the code 1 and the word closed something must stand, namely the driver's model.
        // A legend reading "2: 1 closed" would pass the check above but fails here.
        EXPECT_EQ(legend.find("2: 1 closed"), std::string::npos) << "the model named: " << legend;
        EXPECT_FALSE(res->has_header("X-Tarvek-Notice"));
    }

    // A design kept for a driver changed since is drawn, and told.
    Json renamed = Json::parse(a->body);
    // Only the model is changed and the code stays 3, so the design can still be made while its
    // stored name no longer fits the driver.
    renamed["model"] = "ANOTHER";
    std::string body(1, '[');
    body += renamed.dump();
    body += ']';
    // No graph is named in the address, and the designs are still drawn, so the graph is optional
    // here.
    const auto told = client.Post("/plot/compare.svg", body, "application/json");
    ASSERT_TRUE(told);
    EXPECT_EQ(told->status, 200);
    // (The header is percent-encoded; this client decodes it.)
    const std::string notice = told->get_header_value("X-Tarvek-Notice");
    EXPECT_NE(notice.find("design 1: driver 3 is now WOOFER 21, not ANOTHER"), std::string::npos) << notice;
}

// A graph whose quantity only some kept designs have (a closed box has no
// port) draws those that have it, as tarvek plot does, and names the
// others by their places; none having it is refused.
TEST_F(DesignFiles, KeptDesignsWithoutTheGraphsQuantityAreLeftOutAndNamed) {
    auto client = Client();
    const auto saved = [&](const char* kind, const char* body) {
        return client.Post(std::string("/api/") + kind + "/saved", body, "application/json")->body;
    };
    const std::string closed = saved("closed", R"({"code": 3, "pmax": 100, "flm": 30, "vb": 40})");
    const std::string reflex = saved("reflex", R"({"code": 3, "pmax": 100, "flm": 30, "align": "B4"})");
    std::ofstream(Folder() + "/r.json") << reflex;
    const std::string alone = CommandFile({"plot", Folder() + "/r.json", "--graph", "port-speed"}, "--plot", "r.svg");
    struct Case {
        const char* name;
        std::string designs;
        int status;
        std::string not_drawn;  // the header's places, "" for none
    };
    // Places count from 1 in the order sent: closed, reflex, closed leaves out the first and the
    // third, hence "1,3". With two closed boxes nothing remains to draw, so the answer is 422 and
    // the header is absent, which reads as "".
    const Case cases[] = {
        {"a closed box among reflex boxes", "[" + closed + "," + reflex + "," + closed + "]", 200, "1,3"},
        {"only closed boxes", "[" + closed + "," + closed + "]", 422, ""},
    };
    for (const Case& c : cases) {
        const auto res = client.Post("/plot/compare.svg?graph=port-speed", c.designs, "application/json");
        ASSERT_TRUE(res) << c.name;
        EXPECT_EQ(res->status, c.status) << c.name << ": " << res->body.substr(0, 200);
        EXPECT_EQ(res->get_header_value("X-Tarvek-Not-Drawn"), c.not_drawn) << c.name;
        // Leaving a design out is told by its own header; the notice is for a driver that has
        // changed, and these have not.
        EXPECT_FALSE(res->has_header("X-Tarvek-Notice")) << c.name;
    }
    // The one reflex box left is drawn as tarvek plot draws it alone.
    EXPECT_EQ(client.Post("/plot/compare.svg?graph=port-speed", "[" + closed + "," + reflex + "]", "application/json")->body,
              alone);
}

TEST_F(DesignFiles, RefusalsOfTheNewRoutesCarryTheCommandsReasons) {
    auto client = Client();
    const std::string kept = client.Post("/api/closed/saved", R"({"code": 3, "pmax": 100, "flm": 30, "vb": 40})",
                                         "application/json")->body;
    std::string thirteen = "[";
    // Thirteen is the first count over the limit of 12. The copies are identical, so the limit
    // counts places and not different designs.
    for (int i = 0; i < 13; ++i) thirteen += (i ? "," : "") + kept;
    thirteen += "]";
    struct Case {
        const char* name;
        const char* path;
        std::string body;
        int status;
        std::string reason;
    };
    // Each reason is a part of the expected error text, not the whole of it. The 422 rows are
    // well-formed kept designs that cannot be made again; the others expect 400. The command does
    // have --graph and --curves, yet as body inputs they are refused by name, so a page cannot
    // choose a path to write to.
    const std::vector<Case> cases = {
        {"more designs than one graph holds", "/plot/compare.svg", thirteen, 400, "13 designs: at most 12 in one graph"},
        {"designs not in an array", "/plot/compare.svg", kept, 400, "a JSON array"},
        {"a design that is no object", "/plot/compare.svg", "[3]", 400, "a JSON object"},
        {"an unknown graph", "/plot/compare.svg?graph=noise", "[" + kept + "]", 400,
         "\"noise\" is none of level"},
        {"a plot naming another archive", "/plot/compare.svg?archive=/etc/passwd", "[" + kept + "]", 400,
         "unknown input \"archive\""},
        {"a kept design the command cannot make", "/plot/compare.svg",
         R"([{"command": "closed", "code": 3, "options": {"pmax": "100", "flm": "30", "vb": "x"}}])", 422,
         "design 1: the design cannot be made again"},
        {"a kept design of a driver not there", "/plot/compare.svg",
         R"([{"command": "reflex", "code": 9, "options": {"pmax": "100", "flm": "30", "align": "B4"}}])", 422, "9"},
        {"a graph among a design's inputs", "/api/reflex",
         R"({"code": 3, "pmax": 100, "flm": 30, "align": "B4", "graph": "impedance"})", 400, "unknown input \"graph\""},
        {"curves to a file of the page's choosing", "/api/closed/curves",
         R"({"code": 3, "pmax": 100, "flm": 30, "vb": 40, "curves": "/tmp/x.json"})", 400, "unknown input \"curves\""},
        {"a bad wall", "/api/closed/saved", R"({"code": 3, "pmax": 100, "flm": 30, "vb": 40, "wall": "thick"})", 400,
         "\"thick\" is not a number"},
        {"curves of a range of boxes", "/api/closed/curves", R"({"code": 3, "pmax": 100, "flm": 30, "vb": "20:30:5"})",
         400, "--curves"},
    };
    for (const Case& c : cases) {
        const auto res = client.Post(c.path, c.body, "application/json");
        ASSERT_TRUE(res) << c.name;
        EXPECT_EQ(res->status, c.status) << c.name << ": " << res->body;
        // With exceptions off, a body that is not JSON gives a discarded value, which is no
        // object, so the next check fails with the case's name instead of the parser throwing.
        const Json answer = Json::parse(res->body, nullptr, false);
        ASSERT_TRUE(answer.is_object()) << c.name << ": " << res->body;
        const std::string error = answer["error"].get<std::string>();
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        // No private file of the server is named to the page.
        EXPECT_EQ(error.find("tarvek-work-"), std::string::npos) << c.name << ": " << error;
    }
    // The maximum SPL needs XLIN: the graph is refused with the reason.
    const auto res = client.Get("/plot/reflex.svg?code=3&pmax=100&flm=30&align=B4&graph=max-spl");
    ASSERT_TRUE(res);
    // The same kind of graph is drawn for a closed box in the first test, where xlin=5 is given.
    // Here the address leaves XLIN out.
    EXPECT_EQ(res->status, 422);
    EXPECT_NE(res->body.find("XLIN is not known"), std::string::npos) << res->body;
}

TEST_F(DesignFiles, NoFileTheCommandWroteForARequestIsLeftBehind) {
    // The private folders are made in the temporary folder of the moment.
    const std::string temporary = Folder() + "/tmp";
    // A folder of its own, because files the fixture keeps in Folder() itself would spoil the
    // check for emptiness.
    std::filesystem::create_directories(temporary);
    const char* before = std::getenv("TMPDIR");
    // The value is copied because setenv may invalidate the pointer getenv gave. Afterwards the
    // pointer serves only to tell whether the variable was set.
    const std::string kept_tmpdir = before ? before : "";
    ::setenv("TMPDIR", temporary.c_str(), 1);
    // The requests must come after TMPDIR is changed; otherwise the private folders would be made
    // elsewhere and the last check would pass without testing anything.
    auto client = Client();
    const std::string design = R"({"code": 3, "pmax": 100, "flm": 30, "align": "B4"})";
    const std::string saved = client.Post("/api/reflex/saved", design, "application/json")->body;
    EXPECT_EQ(client.Post("/api/reflex/curves", design, "application/json")->status, 200);
    EXPECT_EQ(client.Get("/plot/reflex.svg?code=3&pmax=100&flm=30&align=B4")->status, 200);
    EXPECT_EQ(client.Post("/plot/compare.svg", "[" + saved + "," + saved + "]", "application/json")->status, 200);
    // And when the command refuses.
    EXPECT_EQ(client.Post("/plot/compare.svg?graph=max-spl", "[" + saved + "]", "application/json")->status, 422);
    // An unset variable is removed again, since an empty TMPDIR is not the same as none. The
    // checks above are EXPECT, which carry on after a failure; an ASSERT there could return early
    // and leave the changed TMPDIR to later tests.
    if (before) ::setenv("TMPDIR", kept_tmpdir.c_str(), 1); else ::unsetenv("TMPDIR");
    EXPECT_TRUE(std::filesystem::is_empty(temporary));
}

}  // namespace
}  // namespace tvk::workbench::test
