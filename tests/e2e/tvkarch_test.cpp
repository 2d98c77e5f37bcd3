// The archive manager in a real terminal with a real archive file: insert a
// driver from data-sheet values, list it, modify it, delete it, and read
// the archive's bytes after each step.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/e2e/archive_bytes.h"
#include "tests/e2e/tmux_driver.h"

namespace tvk::e2e {
namespace {

class ArchInTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        dir = folder.path();
        archive = dir + "/ALTOP";
    }
    // Record n of the archive file (empty when the file is shorter).
    std::string Record(int n) {
        const std::string bytes = ReadFile(archive);
        const size_t start = size_t(n - 1) * 86;
        return start + 86 <= bytes.size() ? bytes.substr(start, 86) : "";
    }
    void Field(TmuxSession& t, const std::string& text) {
        if (!text.empty()) t.Text(text);
        t.Keys("Enter");
    }
    // Esc on its own, so that the terminal does not take it for the start
    // of a key sequence.
    void Esc(TmuxSession& t) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        t.Keys("Escape");
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    const tvk::testing::TempFolder folder{"tvk-arch"};
    std::string dir, archive;
};

TEST_F(ArchInTerminal, InsertListModifyDelete) {
    TmuxSession t(BinDir() + "/TVKARCH", dir,
                  {"TARVEK_ARCHIVE=" + archive, "TARVEK_PRINTER=" + dir + "/PRN"});
    ASSERT_TRUE(t.WaitFor("FINE LAVORO......0")) << t.Screen();
    EXPECT_NE(t.Row(2).find(" menu principale "), std::string::npos);

    // Insertion from data-sheet values under code 3.
    Field(t, "1");
    ASSERT_TRUE(t.WaitFor("opzioni :")) << t.Screen();
    Field(t, "2");
    ASSERT_TRUE(t.WaitFor("<ESC> per uscire")) << t.Screen();
    Field(t, "3");
    ASSERT_TRUE(t.WaitFor("campo successivo")) << t.Screen();
    Field(t, "E2E WOOFER");
    for (const char* v : {"200", "40", "6", "25", ".4", "2"}) Field(t, v);
    ASSERT_TRUE(t.WaitFor("confermi (s/n) :")) << t.Screen();
    Field(t, "s");
    ASSERT_TRUE(t.WaitFor("confermi caricamento (s/n) :")) << t.Screen();
    EXPECT_NE(t.Screen().find("VOLUME EQUIV.       (dmc) VAS =  87.3"), std::string::npos) << t.Screen();
    Field(t, "s");
    ASSERT_TRUE(t.WaitFor("<ESC> per uscire")) << t.Screen();

    EXPECT_EQ(ReadFile(archive).size(), 3u * 86);
    std::string r = Record(3);
    ASSERT_EQ(r.size(), 86u);
    EXPECT_EQ(r.substr(0, 2), std::string("\x03\x00", 2));
    EXPECT_EQ(r.substr(2, 20), "E2E WOOFER          ");
    EXPECT_EQ(r.substr(22, 4), std::string("\x00\x00\x48\x88", 4));  // DE 200
    EXPECT_NEAR(Mbf(r, 50), 0.5, 1e-6);                               // QES
    EXPECT_NEAR(Mbf(r, 62), 87.27, 0.01);                             // VAS
    EXPECT_EQ(Record(1), std::string(86, '\0'));

    // The listing on screen shows it and leaves the archive as it was.
    const std::string after_insert = ReadFile(archive);
    Esc(t);
    ASSERT_TRUE(t.WaitFor("FINE LAVORO......0")) << t.Screen();
    Field(t, "4");
    ASSERT_TRUE(t.WaitFor("da codice")) << t.Screen();
    for (int i = 0; i < 4; ++i) Field(t, "");
    ASSERT_TRUE(t.WaitFor(" MODELLI DISPONIBILI ")) << t.Screen();
    ASSERT_TRUE(t.WaitFor("  3  E2E WOOFER")) << t.Screen();
    EXPECT_NE(t.Row(25).find("<ESC> esce"), std::string::npos);
    Esc(t);
    ASSERT_TRUE(t.WaitFor("FINE LAVORO......0")) << t.Screen();
    EXPECT_EQ(ReadFile(archive), after_insert);

    // Modification: a new model name, every value kept.
    ASSERT_TRUE(t.WaitFor("FINE LAVORO......0")) << t.Screen();
    Field(t, "2");
    ASSERT_TRUE(t.WaitFor(" variazione ")) << t.Screen();
    Field(t, "3");
    ASSERT_TRUE(t.WaitFor("MODELLO  = E2E WOOFER")) << t.Screen();
    Field(t, "E2E RENAMED");
    for (int i = 0; i < 6; ++i) Field(t, "");
    ASSERT_TRUE(t.WaitFor("confermi (s/n) :")) << t.Screen();
    Field(t, "s");
    ASSERT_TRUE(t.WaitFor("confermi variazione (s/n) :")) << t.Screen();
    Field(t, "s");
    ASSERT_TRUE(t.WaitFor("<ESC> per uscire")) << t.Screen();
    r = Record(3);
    EXPECT_EQ(r.substr(0, 2), std::string("\x03\x00", 2));
    EXPECT_EQ(r.substr(2, 20), "E2E RENAMED         ");
    EXPECT_NEAR(Mbf(r, 30), 40, 1e-6);  // FS

    // Deletion: the record is empty again.
    Esc(t);
    ASSERT_TRUE(t.WaitFor("FINE LAVORO......0")) << t.Screen();
    Field(t, "3");
    ASSERT_TRUE(t.WaitFor(" cancellazione ")) << t.Screen();
    Field(t, "3");
    ASSERT_TRUE(t.WaitFor("confermi cancellazione (s/n) :")) << t.Screen();
    EXPECT_NE(t.Screen().find("E2E RENAMED"), std::string::npos);
    Field(t, "s");
    ASSERT_TRUE(t.WaitFor("<ESC> per uscire")) << t.Screen();
    std::string empty(86, '\0');
    empty.replace(2, 20, std::string(20, ' '));
    EXPECT_EQ(Record(3), empty);

    // End of work: control goes back to the main menu of the suite.
    Esc(t);
    ASSERT_TRUE(t.WaitFor("FINE LAVORO......0")) << t.Screen();
    Field(t, "0");
    ASSERT_TRUE(t.WaitFor("ARCHIVIO ALTOPARLANTI..............1")) << t.Screen();
    Field(t, "0");
    ASSERT_TRUE(t.WaitFor("EXIT=0")) << t.Screen();
}

// Archive paths that cannot be opened: the diskette message, then the
// general one; Enter tries again, Esc at the general message goes back to the main menu;
// nothing is created at the path.
TEST_F(ArchInTerminal, ArchiveThatCannotBeOpenedHasAWayOut) {
    std::system(("mkdir '" + dir + "/folder' && mkfifo '" + dir + "/fifo' && ln -s loop '" + dir + "/loop'").c_str());
    std::system(("cp '" + BinDir() + "/TVKMENU' '" + BinDir() + "/TVKARCH' '" + dir + "/'").c_str());
    struct Case {
        std::string path;
        const char* general;
    } cases[] = {
        {dir + "/folder", "errore  57 alla linea  100"},
        {dir + "/fifo", "errore  57 alla linea  100"},
        {dir + "/loop", "errore  57 alla linea  100"},
        {dir + "/missing/ALTOP", "errore  53 alla linea  100"},
        {"/dev/null", "errore  57 alla linea  100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        TmuxSession t("./TVKARCH", dir, {"TARVEK_ARCHIVE=" + c.path});
        for (int attempt = 0; attempt < 2; ++attempt) {
            ASSERT_TRUE(t.WaitFor("controllare dischetto !!")) << t.Screen();
            t.Keys("Enter");
            ASSERT_TRUE(t.WaitFor(c.general)) << t.Screen();
            if (attempt == 0) t.Keys("Enter");  // tries again
        }
        Esc(t);
        ASSERT_TRUE(t.WaitFor("ARCHIVIO ALTOPARLANTI")) << t.Screen();
        EXPECT_FALSE(std::filesystem::exists(dir + "/missing"));
    }
}

}  // namespace
}  // namespace tvk::e2e
