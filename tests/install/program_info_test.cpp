// The six programs answer --help and --version on standard output and end
// at once, without the terminal, the archive or the printer; each loads only
// the libraries of what it does.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "tests/install/run_command.h"
#include "tests/support/temp_folder.h"

namespace tvk {
namespace {

TEST(ProgramInfo, EachProgramAnswersHelpAndVersionWithoutTouchingAnything) {
    const testing::TempFolder folder("tvk-info");
    const std::string dir = folder.path();
    // A terminal that curses could take, were the program to try.
    const std::vector<std::string> env = {"TERM=xterm", "TARVEK_ARCHIVE=" + dir + "/ALTOP",
                                          "TARVEK_PRINTER=" + dir + "/PRN"};
    const struct {
        const char* name;
        const char* purpose;  // a piece of its --help
    } programs[] = {
        {"TARVEK", "start screen"},    {"TVKMENU", "main menu"},         {"TVKARCH", "driver archive"},
        {"TVKCLOSE", "closed-box"},    {"TVKREFLX", "reflex box"},       {"TVKINIT", "archive initializer"},
    };
    for (const auto& p : programs) {
        const std::string path = std::string(TVK_BIN_DIR) + "/" + p.name;
        const CommandResult help = RunCommand({path, "--help"}, dir, env);
        EXPECT_EQ(help.status, 0) << p.name;
        EXPECT_EQ(help.out.rfind(std::string("Usage: ") + p.name + " [--help | --version]\n", 0), 0u) << help.out;
        EXPECT_NE(help.out.find(p.purpose), std::string::npos) << help.out;
        EXPECT_NE(help.out.find("TARVEK_ARCHIVE"), std::string::npos) << help.out;
        EXPECT_EQ(help.err, "") << p.name;

        const CommandResult version = RunCommand({path, "--version"}, dir, env);
        EXPECT_EQ(version.status, 0) << p.name;
        EXPECT_EQ(version.out, std::string(p.name) + " (TARVEK) " + TVK_SUITE_VERSION + "\n");
        EXPECT_EQ(version.err, "") << p.name;

        for (const std::string& out : {help.out, version.out})
            EXPECT_EQ(out.find('\x1b'), std::string::npos) << p.name << ": terminal control in the answer";
    }
    // No archive, printer file or picture was made.
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

// Each program loads only the libraries of what it does: the terminal for
// all six, pictures (chafa) only where graphs are drawn, PDF pages (cairo)
// only where a program prints, and the tarvek command no terminal at all.
TEST(ProgramInfo, EachProgramLoadsOnlyTheLibrariesItUses) {
    const struct {
        const char* name;
        std::vector<const char*> needs, never;
    } programs[] = {
        {"TARVEK", {"libncursesw"}, {"libchafa", "libcairo", "libpng"}},
        {"TVKMENU", {"libncursesw"}, {"libchafa", "libcairo", "libpng"}},
        {"TVKINIT", {"libncursesw"}, {"libchafa", "libcairo", "libpng"}},
        {"TVKARCH", {"libncursesw", "libcairo"}, {"libchafa"}},
        {"TVKCLOSE", {"libncursesw", "libchafa", "libcairo"}, {}},
        {"TVKREFLX", {"libncursesw", "libchafa", "libcairo"}, {}},
        {"tarvek", {"libcairo"}, {"libncursesw", "libchafa"}},
    };
    for (const auto& p : programs) {
        const CommandResult ldd = RunCommand({"ldd", std::string(TVK_BIN_DIR) + "/" + p.name}, "/", {});
        ASSERT_EQ(ldd.status, 0) << p.name << ": " << ldd.err;
        for (const char* lib : p.needs) EXPECT_NE(ldd.out.find(lib), std::string::npos) << p.name << " " << lib;
        for (const char* lib : p.never) EXPECT_EQ(ldd.out.find(lib), std::string::npos) << p.name << " " << lib;
    }
}

}  // namespace
}  // namespace tvk
