// What the tarvek command reads from its callers: options holding control
// characters (which a program calling it in-process can hand it, a NUL
// among them), and JSON files nested deeper than any the suite writes.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/tarvek_cli/cli_fixture.h"

namespace tvk::cli::test {
namespace {

// One driver under code 3, the code both tests pass to the reflex command.
const std::string kWoofer =
    "code,model,DE,CMS,FS,QTS,RE,QMS,MS,QES,MA,BL,VAS,SPL,PA,XC,PO,V\n"
    "3,WOOFER 21,168,0.7495944,32,0.36444443,5.8,4.1,33,0.4,0,9.808575,51.433025,89.59663,0,0,0,0\n";

// Each test gets its own directory with the woofer already imported. A failed assertion in SetUp
// is fatal, so the test body does not run without the driver.
class TextInputs : public ::testing::Test {
protected:
    void SetUp() override {
        testing::WriteFile(dir / "w.csv", kWoofer);
        ASSERT_EQ(Tarvek(dir, {"import", dir / "w.csv"}).status, 0);
    }
    // Gives balanced empty arrays, so depth 2 is "[[]]" and the text stays well formed at whatever
    // depth.
    std::string Nested(size_t depth) const { return std::string(depth, '[') + std::string(depth, ']'); }
    testing::TempDir dir;
};

TEST_F(TextInputs, ControlCharactersInTextOptionsAreBadUsageNamingTheOption) {
    const std::vector<std::string> reflex = {"reflex", "3", "--pmax", "100", "--flm", "30"};
    const std::string plot = "--plot=" + dir / "a.svg";
    struct Case {
        const char* name;
        std::vector<std::string> more;
        std::string reason;
    };
    // The lengths are explicit because a string built from a bare literal would end at its first
    // NUL: "--align=B4" is 10 characters, and the NUL and the x make 12. In the file name, the
    // last four characters (".svg") are replaced by a NUL and ".svg".
    const std::vector<Case> cases = {
        {"a NUL after an alignment", {std::string("--align=B4\0x", 12)}, "--align"},
        {"a NUL after a ratio", {"--align=B4", std::string("--ratio=1:1:1\0", 14)}, "--ratio: control character U+0000"},
        {"a NUL in a file's name", {"--align=B4", plot.substr(0, plot.size() - 4) + std::string("\0.svg", 5)}, "--plot: control character U+0000"},
        {"a bell in the graph's kind", {"--align=B4", plot, "--graph=level\a"}, "--graph: control character U+0007"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = reflex;
        args.insert(args.end(), c.more.begin(), c.more.end());
        const Outcome o = Tarvek(dir, args);
        // Bad usage exits with 2, unlike the refused files of the next test, which exit with 1.
        EXPECT_EQ(o.status, 2) << c.name << ": " << o.err;
        EXPECT_NE(o.err.find(c.reason), std::string::npos) << c.name << ": " << o.err;
        // The bell case passes a valid plot name, so this also shows that the refusal comes before
        // the graph is written.
        EXPECT_FALSE(std::filesystem::exists(dir / "a.svg")) << c.name;
    }
    // A file's name may hold any other character.
    const Outcome o = Tarvek(dir, {"export", "--output", dir / "tab\there.csv"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "tab\there.csv"));
}

TEST_F(TextInputs, JsonNestedBeyondTheBoundIsRefusedWithTheBound) {
    // A saved design, then the same with a member nested too deep.
    ASSERT_EQ(Tarvek(dir, {"reflex", "3", "--pmax", "100", "--flm", "30", "--align", "B4", "--save", dir / "d.json"}).status, 0);
    std::ifstream in(dir / "d.json");
    const std::string saved((std::istreambuf_iterator<char>(in)), {});
    // Puts the member just before "options", with a trailing comma so the object stays valid JSON.
    // The saved text must contain that key, or insert throws on npos.
    const auto with_member = [&](const std::string& value) {
        std::string text = saved;
        text.insert(text.find("\"options\""), "\"deep\": " + value + ", ");
        return text;
    };
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string file, text;
        int status;
        std::string reason;  // "" when drawn
    };
    const std::vector<Case> cases = {
        {"a design nested to 32 levels", {"plot", dir / "n.json", "--plot", dir / "p.svg"}, "n.json", with_member(Nested(31)), 0, ""},
        {"a design nested to 33 levels", {"plot", dir / "n.json", "--plot", dir / "p.svg"}, "n.json", with_member(Nested(32)), 1,
         "n.json: arrays and objects nested more than 32 deep"},
        {"a design nested 30000 deep", {"plot", dir / "n.json", "--plot", dir / "p.svg"}, "n.json", Nested(30000), 1,
         "nested more than 32 deep"},
        {"an import with a member nested too deep", {"import", dir / "i.json"}, "i.json",
         "[{\"code\": 5,\n \"x\": " + Nested(40) + "}]", 1, "i.json:2: x: arrays and objects nested more than 32 deep"},
    };
    for (const Case& c : cases) {
        testing::WriteFile(dir / c.file, c.text);
        // The cases share one directory, so a drawing left by an earlier one is removed first.
        std::filesystem::remove(dir / "p.svg");
        const Outcome o = Tarvek(dir, c.args);
        EXPECT_EQ(o.status, c.status) << c.name << ": " << o.err;
        if (!c.reason.empty()) {
            EXPECT_NE(o.err.find(c.reason), std::string::npos) << c.name << ": " << o.err;
        }
    }
}

}  // namespace
}  // namespace tvk::cli::test
