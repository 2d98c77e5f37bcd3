// tarvek samples: a new archive with the five sample drivers where nothing
// is at the archive path; whatever is there already keeps every byte.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "tests/install/run_command.h"
#include "tests/tarvek_cli/cli_fixture.h"
#include "archive/samples/sample_drivers.h"

namespace tvk::cli::test {
namespace {

namespace fs = std::filesystem;

// Looks at the name itself: lstat does not follow a symbolic link, so a link whose target is
// missing still counts as there, where stat would report nothing. Any lstat failure counts as
// absent.
bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Creates the archive with one command and reads it back with two others, so the drivers are
// checked through the file that was written and not only through the message printed.
TEST(Samples, NewArchiveHoldsTheFiveSampleDriversAndTellsWhereTheFilesGo) {
    testing::TempDir dir;
    const Outcome made = Tarvek(dir, {"samples"});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.err, "");
    // The whole output is compared: the first line gives the archive's full path, the second its
    // folder and then bare file names.
    EXPECT_EQ(made.out, (dir / "ARCHIVE") + ": created with 5 sample drivers (codes 1 to 5)\n" + "in " +
                            dir.path().string() + "/: archive ARCHIVE, printouts PRN, graphs TVKCLOSE.PNG and " +
                            "TVKREFLX.PNG\n");

    // The drivers read back as the archive commands see them: codes 1 to 5,
    // the sample models, nothing else.
    const Outcome listed = Tarvek(dir, {"drivers"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    std::istringstream lines(listed.out);
    std::vector<std::string> models;
    // Keeps only the lines with the text the sample models share, so headings and other lines do
    // not count towards the five.
    for (std::string line; std::getline(lines, line);)
        if (line.find("ESEMPIO") != std::string::npos) models.push_back(line);
    // Stops the test on a wrong count, because the loop below indexes these lines by sample
    // number.
    ASSERT_EQ(models.size(), 5u) << listed.out;
    const std::vector<Driver> samples = SampleDrivers();
    for (size_t i = 0; i < samples.size(); ++i) {
        // Cuts the blanks that pad the model on the right: for "AB  " the last non-blank is at 1,
        // so 2 characters are kept.
        const std::string model = samples[i].model.substr(0, samples[i].model.find_last_not_of(' ') + 1);
        EXPECT_NE(models[i].find(model), std::string::npos) << models[i];
        // The code must be the first thing on its line: its first occurrence has to fall on the
        // first non-blank column. Sample 0 is looked for as "1", sample 4 as "5", which also
        // checks the order of the listing.
        EXPECT_EQ(models[i].find(std::to_string(i + 1)), models[i].find_first_not_of(' ')) << models[i];
    }
    const Outcome shown = Tarvek(dir, {"show", "3", "--json"});
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_NE(shown.out.find("\"FS\": 32"), std::string::npos) << shown.out;
}

// Whatever the archive path names already, an archive or anything else, is
// left exactly as it was: refused by default, kept quietly with --if-missing.
TEST(Samples, AnythingAtTheArchivePathKeepsItsBytes) {
    const struct {
        const char* what;
        bool link;          // a link to a file that does not exist, in place of a file
        std::string bytes;  // the file's
    } kThere[] = {
        {"an archive", false, EmptyArchiveBytes(5)},
        {"an empty file", false, ""},
        {"a link to nowhere", true, ""},
    };
    for (const auto& there : kThere) {
        // Each of the three things is tried with and without the option, six runs, each in a
        // folder of its own so that no run sees another's files.
        for (const bool if_missing : {false, true}) {
            SCOPED_TRACE(std::string(there.what) + (if_missing ? " with --if-missing" : ""));
            testing::TempDir dir;
            const std::string path = dir / "ARCHIVE";
            if (there.link) {
                // The target is never created here, so if NOWHERE exists after the run, the
                // command wrote through the link.
                fs::create_symlink(dir / "NOWHERE", path);
            } else {
                testing::WriteFile(path, there.bytes);
            }
            std::vector<std::string> args = {"samples"};
            if (if_missing) args.push_back("--if-missing");
            const Outcome o = Tarvek(dir, args);
            // With the option the command succeeds and still tells where the files go, but must
            // not claim to have created anything; without it, the refusal goes to the error stream
            // alone.
            if (if_missing) {
                EXPECT_EQ(o.status, 0) << o.err;
                EXPECT_EQ(o.err, "");
                EXPECT_EQ(o.out.find("created"), std::string::npos) << o.out;
                EXPECT_NE(o.out.find("archive ARCHIVE, printouts PRN"), std::string::npos) << o.out;
            } else {
                EXPECT_EQ(o.status, 1);
                EXPECT_EQ(o.out, "");
                EXPECT_NE(o.err.find(path + ": already exists and is left as it is"), std::string::npos) << o.err;
            }
            // A dangling link has no bytes to compare, so its missing target is checked instead.
            if (there.link) {
                EXPECT_FALSE(Exists(dir / "NOWHERE")) << "written through the link";
            } else {
                EXPECT_EQ(testing::ReadFile(path), there.bytes);
            }
        }
    }
}

TEST(Samples, ArchiveNamedByTheOptionBeforeOrAfterTheCommand) {
    for (const bool before : {false, true}) {
        SCOPED_TRACE(before ? "tarvek --archive PATH samples" : "tarvek samples --archive PATH");
        testing::TempDir dir;
        const std::string named = dir / "OTHER";
        const Outcome o = Tarvek(dir, before ? std::vector<std::string>{"--archive", named, "samples"}
                                             : std::vector<std::string>{"samples", "--archive", named});
        EXPECT_EQ(o.status, 0) << o.err;
        // The size must be exactly 8600 bytes. This file_size throws when the file is missing,
        // which also fails the test.
        EXPECT_EQ(fs::file_size(named), 100u * 86u);
        // The fixture's usual archive path must stay unused once the option names another.
        EXPECT_FALSE(Exists(dir / "ARCHIVE"));
        EXPECT_NE(o.out.find("archive OTHER, printouts PRN"), std::string::npos) << o.out;
    }
}

TEST(Samples, ArchiveThatCannotBeCreatedIsReportedAndNothingIsLeft) {
    testing::TempDir dir;
    // The parent folder does not exist, so creating the file fails with the system's own error
    // text, expected below after the path.
    const std::string path = dir / "no-such-folder/ALTOP";
    const Outcome o = Tarvek(dir, {"samples", "--archive", path});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err.find("cannot create the sample archive: " + path + ": No such file or directory"),
              std::string::npos)
        << o.err;
    // Neither the missing folder nor a partly written file may remain.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

// The program itself, as a user runs it: the archive is the one the option
// names, else TARVEK_ARCHIVE, else ALTOP in the current folder.
TEST(Samples, ProgramFollowsTheArchivePathOfEveryCommand) {
    const struct {
        std::vector<std::string> args;
        std::string environment;  // TARVEK_ARCHIVE, "" for none
        std::string created;      // relative to the working folder
    } kCases[] = {
        {{"samples"}, "", "ALTOP"},
        {{"samples"}, "FROM-ENV", "FROM-ENV"},
        {{"samples", "--archive", "FROM-OPTION"}, "FROM-ENV", "FROM-OPTION"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.created);
        testing::TempDir dir;
        std::vector<std::string> argv = {std::string(TVK_BIN_DIR) + "/tarvek"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const CommandResult r =
            RunCommand(argv, dir.path().string(), {"TARVEK_ARCHIVE=" + c.environment, "TARVEK_PRINTER="});
        EXPECT_EQ(r.status, 0) << r.err;
        std::vector<std::string> made;
        for (const auto& e : fs::directory_iterator(dir.path())) made.push_back(e.path().filename().string());
        EXPECT_EQ(made, std::vector<std::string>{c.created});
        EXPECT_NE(r.out.find("in " + dir.path().string() + "/: archive " + c.created + ", printouts PRN"),
                  std::string::npos)
            << r.out;
    }
}

TEST(Samples, HelpAndVersion) {
    testing::TempDir dir;
    const Outcome help = Tarvek(dir, {"samples", "--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--archive", "--if-missing", "--version"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option << "\n" << help.out;
    const Outcome version = Tarvek(dir, {"samples", "--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string(kVersionText) + "\n");
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
}  // namespace tvk::cli::test
