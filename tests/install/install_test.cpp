// The suite installed into a folder of its own runs from there, and the
// Debian package holds the same programs and manual pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "tests/e2e/tmux_driver.h"
#include "tests/install/run_command.h"
#include "tests/support/temp_folder.h"

namespace tvk {
namespace {

namespace fs = std::filesystem;

// Splits the comma-separated list that the build passes in as a macro: "A,B" gives the two names A
// and B. An empty list gives no names, and the loops over the result would then check nothing.
std::vector<std::string> InstalledPrograms() {
    std::vector<std::string> names;
    std::stringstream list(TVK_INSTALLED_PROGRAMS);
    for (std::string name; std::getline(list, name, ',');) names.push_back(name);
    return names;
}

// A page counts as present whether it was installed plain or gzip-compressed.
bool HasManPage(const std::string& dir, const std::string& page) {
    return fs::exists(dir + "/" + page) || fs::exists(dir + "/" + page + ".gz");
}

TEST(InstalledSuite, ProgramsAndManualPagesInTheirFoldersAndTheHandOverRunsFromThere) {
    const testing::TempFolder prefix("tvk-install"), work("tvk-install");
    const CommandResult install = RunCommand({TVK_CMAKE, "--install", TVK_BUILD_DIR, "--prefix", prefix.path().string()});
    ASSERT_EQ(install.status, 0) << install.out << install.err;
    const std::string bin = prefix.path().string() + "/bin";
    for (const std::string& name : InstalledPrograms()) {
        EXPECT_TRUE(fs::exists(bin + "/" + name)) << name;
        EXPECT_EQ(access((bin + "/" + name).c_str(), X_OK), 0) << name;
    }
    EXPECT_TRUE(HasManPage(prefix.path().string() + "/share/man/man1", "tarvek.1"));
    EXPECT_TRUE(HasManPage(prefix.path().string() + "/share/man/man7", "tarvek-suite.7"));

    // The lowercase command, where it is built, starts the suite at TARVEK.
    const auto names = InstalledPrograms();
    const bool command = std::find(names.begin(), names.end(), "tarvek") != names.end();
    e2e::TmuxSession t(bin + (command ? "/tarvek" : "/TARVEK"), work.path().string(),
                       {"TARVEK_ARCHIVE=" + work.path().string() + "/ALTOP"});
    ASSERT_TRUE(t.WaitFor("premi un tasto per continuare")) << t.Screen();
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor("scelta lavoro :")) << t.Screen();
    t.Text("2");
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor(" CASSA CHIUSA ")) << t.Screen();
    // The designer that runs is the installed one, started from its folder.
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(t.ProgramPid()) + "/exe").string(), bin + "/TVKCLOSE");
    t.Keys("Escape");
    ASSERT_TRUE(t.WaitFor("scelta lavoro :")) << t.Screen();
    t.Text("0");
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor("EXIT=0")) << t.Screen();
}

#ifdef TVK_DPKG_DEB
TEST(DebianPackage, ListsTheProgramsAndManualPagesAndDeclaresItsDependencies) {
    const testing::TempFolder out("tvk-install");
    // Packing reads the libraries every program needs, which takes long in
    // a checker's build on a busy machine: a hang only is ended.
    const CommandResult pack = RunCommand(
        {TVK_CPACK, "-G", "DEB", "--config", std::string(TVK_BUILD_DIR) + "/CPackConfig.cmake", "-B", out.path().string()},
        "", {}, 300);
    ASSERT_EQ(pack.status, 0) << pack.out << pack.err;
    std::string deb;
    for (const auto& e : fs::directory_iterator(out.path().string()))
        if (e.path().extension() == ".deb") deb = e.path();
    ASSERT_NE(deb, "") << pack.out;

    const std::string contents = RunCommand({TVK_DPKG_DEB, "-c", deb}).out;
    for (const std::string& name : InstalledPrograms())
        EXPECT_NE(contents.find(" ./usr/bin/" + name + "\n"), std::string::npos) << name << "\n" << contents;
    EXPECT_NE(contents.find(" ./usr/share/man/man1/tarvek.1"), std::string::npos) << contents;
    EXPECT_NE(contents.find(" ./usr/share/man/man7/tarvek-suite.7"), std::string::npos) << contents;

    const std::string depends = RunCommand({TVK_DPKG_DEB, "-f", deb, "Depends"}).out;
    for (const char* package : {"libncursesw6", "libcairo2", "libpng16-16", "fonts-dejavu-core"})
        EXPECT_NE(depends.find(package), std::string::npos) << package << " not in: " << depends;
    EXPECT_EQ(RunCommand({TVK_DPKG_DEB, "-f", deb, "Package"}).out, "tarvek\n");
}
#endif

}  // namespace
}  // namespace tvk
