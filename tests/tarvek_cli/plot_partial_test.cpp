// tarvek plot over designs of which only some have the graph's quantity
// (a closed box has no port): those that have it are drawn, the others
// named on standard error; none having it is refused.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/tarvek_cli/design_fixture.h"

namespace tvk::cli::test {
namespace {

// Three designs are saved into one folder, then different sets of them are plotted to the same SVG
// path. Each case checks the exit status, the text on standard error, whether the SVG exists and,
// if it should, that it names the quantity.
TEST(PlotCommand, DesignsWithoutTheGraphsQuantityAreNamedAndLeftOut) {
    testing::TempDir dir;
    MemoryRecordFile unused;
    SampleArchive(dir, unused);
    // The arguments come by value, so the added --save stays in this copy. ASSERT_EQ returns from
    // the lambda only: after a failed save the test still goes on.
    const auto save = [&](std::vector<std::string> args, const std::string& file) {
        args.insert(args.end(), {"--save", dir / file});
        ASSERT_EQ(Tarvek(dir, args).status, 0) << file;
    };
    save({"closed", "3", "--pmax", "100", "--flm", "30", "--vb", "50"}, "c50.json");
    save({"closed", "3", "--pmax", "100", "--flm", "30", "--vb", "20"}, "c20.json");
    save({"reflex", "3", "--pmax", "100", "--flm", "30", "--align", "B4"}, "b4.json");
    struct Case {
        const char* name;
        std::vector<std::string> designs;
        int status;
        std::vector<std::string> told;  // on standard error
        bool drawn;
    };
    // The reflex box stands second in the first case and first in the second, so the result must
    // not depend on which design leads.
    const Case cases[] = {
        {"a closed box beside a reflex box", {"c50.json", "b4.json", "c20.json"}, 0,
         {"c50.json: no port air speed (a box without a port): not drawn",
          "c20.json: no port air speed (a box without a port): not drawn"},
         true},
        {"the reflex box alone of its kind, first", {"b4.json", "c20.json"}, 0,
         {"c20.json: no port air speed (a box without a port): not drawn"}, true},
        {"no design with a port", {"c50.json", "c20.json"}, 1, {"no port air speed"}, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"plot"};
        for (const std::string& d : c.designs) args.push_back(dir / d);
        const std::filesystem::path svg = dir / "speed.svg";
        // The cases share this path: without the removal, the SVG drawn by the second case would
        // still exist when the third expects none. Removing a file that is not there is no error.
        std::filesystem::remove(svg);
        args.insert(args.end(), {"--graph", "port-speed", "--plot", svg});
        const Outcome o = Tarvek(dir, args);
        EXPECT_EQ(o.status, c.status) << c.name << ": " << o.err;
        for (const std::string& t : c.told) EXPECT_NE(o.err.find(t), std::string::npos) << c.name << ": " << o.err;
        EXPECT_EQ(std::filesystem::exists(svg), c.drawn) << c.name;
        if (c.drawn) {
            EXPECT_NE(testing::ReadFile(svg).find("Port air speed"), std::string::npos) << c.name;
        }
    }
}

}  // namespace
}  // namespace tvk::cli::test
