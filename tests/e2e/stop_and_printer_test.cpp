// The closed-box designer in a real terminal under faults: stop signals
// wherever it waits, a printer that does not answer, a file-size limit, and
// a stop and continue while a graph is shown.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/archive_bytes.h"
#include "tests/e2e/tmux_driver.h"

namespace tvk::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// A folder with an archive holding driver 12 (DE 200, FS 40, RE 6, QMS 4,
// MS 25, QES 0.5), removed afterwards.
struct Folder {
    Folder() {
        char tmpl[] = "/tmp/tvk-fault-XXXXXX";
        path = mkdtemp(tmpl);
        WriteOneDriverArchive(path + "/ALTOP", 12, "WOOFER 200          ",
                              {{22, 200}, {30, 40}, {38, 6}, {42, 4}, {46, 25}, {50, 0.5f}});
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string path;
};

// TVKCLOSE started by `shell_prefix` (for instance a ulimit) with the
// printer `printer`, in `dir`.
std::unique_ptr<TmuxSession> StartClose(const Folder& dir, const std::string& printer,
                                        const std::string& shell_prefix = "",
                                        const std::string& timeout = "1") {
    return std::make_unique<TmuxSession>(
        shell_prefix + BinDir() + "/TVKCLOSE", dir.path,
        std::vector<std::string>{"TARVEK_ARCHIVE=" + dir.path + "/ALTOP", "TARVEK_PRINTER=" + printer,
                                 "TARVEK_GRAPHICS=symbols", "TARVEK_PRINTER_TIMEOUT=" + timeout});
}

// Driver 12, a box of 40 dmc, up to the design menu.
void DesignBox(TmuxSession& t) {
    ASSERT_TRUE(t.WaitFor(" scelta altop. ")) << t.Screen();
    t.Text("12");
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor("confermi (s/n) :")) << t.Screen();
    t.Text("s");
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor("campo precedente")) << t.Screen();
    for (const char* value : {"100", "30", "v", "40", ".5"}) {
        t.Text(value);
        t.Keys("Enter");
    }
    ASSERT_TRUE(t.WaitFor(" variazioni ")) << t.Screen();
}

// Option 1 and Enter at "allinea il modulo".
void Print(TmuxSession& t) {
    t.Text("1");
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor("allinea il modulo")) << t.Screen();
    t.Keys("Enter");
}

// Sends `signal` to the program; true when it ended within a second with
// the status of that signal and the terminal given back (curses' alternate
// screen left).
::testing::AssertionResult EndsBySignal(TmuxSession& t, int signal) {
    const int pid = t.ProgramPid();
    if (pid <= 0) return ::testing::AssertionFailure() << "no program running";
    ::kill(pid, signal);
    const std::string status = "EXIT=" + std::to_string(128 + signal);
    if (!t.WaitFor(status, 1000)) return ::testing::AssertionFailure() << "not ended:\n" << t.Screen();
    if (t.Tmux({"display", "-p", "#{alternate_on}"}).substr(0, 1) != "0")
        return ::testing::AssertionFailure() << "terminal left in the program's screen";
    return ::testing::AssertionSuccess();
}

bool Running(int pid) { return pid > 0 && ::kill(pid, 0) == 0; }

TEST(StopSignals, EndTheProgramWaitingForAKey) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(signal);
        Folder dir;
        auto t = StartClose(dir, dir.path + "/PRN");
        ASSERT_TRUE(t->WaitFor(" scelta altop. ")) << t->Screen();
        EXPECT_TRUE(EndsBySignal(*t, signal));
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"ALTOP"});  // no core, nothing half-written
    }
}

// The same stops typed at the program's own keyboard: Ctrl-C and Ctrl-Backslash
// are the terminal's interrupt and quit keys, not keys the screens refuse.
TEST(StopSignals, TypedAtTheKeyboardEndTheProgram) {
    const struct {
        const char* key;
        int signal;
    } cases[] = {{"C-c", SIGINT}, {"C-\\", SIGQUIT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Folder dir;
        auto t = StartClose(dir, dir.path + "/PRN");
        ASSERT_TRUE(t->WaitFor(" scelta altop. ")) << t->Screen();
        t->Keys(c.key);
        EXPECT_TRUE(t->WaitFor("EXIT=" + std::to_string(128 + c.signal), 1000)) << t->Screen();
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"ALTOP"});
    }
}

// Printing to a spooler that never ends, with the default deadline: the
// notice stands while the spooler is waited for; a stop signal ends the
// program and the spooler.
TEST(StopSignals, EndTheProgramWaitingForASpooler) {
    for (int signal : {SIGTERM, SIGQUIT}) {
        SCOPED_TRACE(signal);
        Folder dir;
        auto t = StartClose(dir, "|sleep 1000", "", "30");
        DesignBox(*t);
        Print(*t);
        ASSERT_TRUE(t->WaitFor(" PREGO ATTENDERE ")) << t->Screen();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_NE(t->Screen().find(" STAMPA IN CORSO "), std::string::npos);
        const int spooler = std::atoi(Capture({"pgrep", "-P", std::to_string(t->ProgramPid())}).c_str());
        ASSERT_TRUE(Running(spooler));
        EXPECT_TRUE(EndsBySignal(*t, signal));
        EXPECT_FALSE(Running(spooler));
    }
}

// A spooler that never ends, with a deadline of 1 s: the printer message
// comes; Enter sends the job again (and fails again); Esc goes back to the
// first screen with no spooler left.
TEST(PrinterThatDoesNotAnswer, MessageThenAgainOrBack) {
    Folder dir;
    auto t = StartClose(dir, "|sleep 1000");
    DesignBox(*t);
    Print(*t);
    auto began = Clock::now();
    ASSERT_TRUE(t->WaitFor("controllare stampante !!", 3000)) << t->Screen();
    EXPECT_GE(std::chrono::duration<double>(Clock::now() - began).count(), 0.8);
    const std::string program = std::to_string(t->ProgramPid());
    EXPECT_EQ(Capture({"pgrep", "-P", program}), "");  // the spooler given up is gone
    // Enter: the job goes to a new run of the spooler, which does not
    // answer either.
    t->Keys("Enter");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_NE(Capture({"pgrep", "-P", program}), "");
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    ASSERT_TRUE(t->WaitFor("controllare stampante !!", 3000)) << t->Screen();
    EXPECT_EQ(Capture({"pgrep", "-P", program}), "");
    t->Keys("Escape");
    ASSERT_TRUE(t->WaitFor(" scelta altop. ")) << t->Screen();
    EXPECT_TRUE(EndsBySignal(*t, SIGTERM));
}

// Under a file-size limit the PNG is not written (and nothing of it left),
// and the printout fails as out of paper, with the program still running.
TEST(FileSizeLimit, WritesFailWithTheirMessagesNotASignal) {
    Folder dir;
    auto t = StartClose(dir, dir.path + "/PRN", "ulimit -f 1; ");
    DesignBox(*t);
    t->Text("2");
    t->Keys("Enter");
    ASSERT_TRUE(t->WaitFor("RISPOSTA IN FREQUENZA")) << t->Screen();
    t->Text("x");
    ASSERT_TRUE(t->WaitFor(" variazioni ")) << t->Screen();
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"ALTOP"});
    Print(*t);
    ASSERT_TRUE(t->WaitFor("controllare stampante !!")) << t->Screen();
    t->Keys("Escape");
    ASSERT_TRUE(t->WaitFor(" scelta altop. ")) << t->Screen();
    EXPECT_LE(std::filesystem::file_size(dir.path + "/PRN"), 1024u);
    EXPECT_TRUE(EndsBySignal(*t, SIGTERM));
    // The job given up was taken back from the printer file.
    EXPECT_EQ(std::filesystem::file_size(dir.path + "/PRN"), 0u);
}

// An archive named as the designer's picture file: the graph is shown but
// no picture is kept, the archive keeps every byte, and the program says so
// on the terminal however it ends, stopped or handing over to the menu.
TEST(PictureFileThatIsTheArchive, IsSkippedWithAMessage) {
    const struct {
        const char* way;
        std::function<::testing::AssertionResult(TmuxSession&)> leave;
    } ways[] = {
        {"stopped", [](TmuxSession& t) { return EndsBySignal(t, SIGTERM); }},
        {"handing over", [](TmuxSession& t) {
             t.Text("6");
             t.Keys("Enter");
             if (!t.WaitFor(" scelta altop. ")) return ::testing::AssertionFailure() << t.Screen();
             t.Keys("Escape");
             if (!t.WaitFor("scelta lavoro :")) return ::testing::AssertionFailure() << t.Screen();  // TVKMENU
             t.Text("0");
             t.Keys("Enter");
             if (!t.WaitFor("EXIT=0")) return ::testing::AssertionFailure() << t.Screen();
             return ::testing::AssertionSuccess();
         }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        Folder dir;
        std::filesystem::rename(dir.path + "/ALTOP", dir.path + "/TVKCLOSE.PNG");
        const std::string archive = ReadFile(dir.path + "/TVKCLOSE.PNG");
        TmuxSession t(BinDir() + "/TVKCLOSE", dir.path,
                      {"TARVEK_ARCHIVE=" + dir.path + "/TVKCLOSE.PNG", "TARVEK_PRINTER=" + dir.path + "/PRN",
                       "TARVEK_GRAPHICS=symbols"});
        DesignBox(t);
        t.Text("2");
        t.Keys("Enter");
        ASSERT_TRUE(t.WaitFor("RISPOSTA IN FREQUENZA")) << t.Screen();
        t.Text("x");
        ASSERT_TRUE(t.WaitFor(" variazioni ")) << t.Screen();
        EXPECT_EQ(ReadFile(dir.path + "/TVKCLOSE.PNG"), archive);
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"TVKCLOSE.PNG"});
        EXPECT_TRUE(w.leave(t));
        EXPECT_NE(t.Screen().find("TVKCLOSE: grafico non salvato: " + dir.path + "/TVKCLOSE.PNG"), std::string::npos)
            << t.Screen();
    }
}

// Stopped and continued while the graph is shown, the program draws the
// graph again over the text screen that curses put back.
TEST(StopAndContinue, GraphIsDrawnAgain) {
    Folder dir;
    auto t = StartClose(dir, dir.path + "/PRN");
    DesignBox(*t);
    t->Text("2");
    t->Keys("Enter");
    ASSERT_TRUE(t->WaitFor("RISPOSTA IN FREQUENZA")) << t->Screen();
    const std::string graph = t->Screen();
    const int pid = t->ProgramPid();
    ::kill(pid, SIGTSTP);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::kill(pid, SIGCONT);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_EQ(t->Screen(), graph);
    t->Text("x");
    ASSERT_TRUE(t->WaitFor(" variazioni ")) << t->Screen();
    EXPECT_EQ(BrailleCount(t->Screen()), 0);
    EXPECT_TRUE(EndsBySignal(*t, SIGTERM));
}


// On a file system that keeps no record locks the screen shows the
// diskette failure, as for any failure of the disk, and the real cause is
// said on standard error when the program ends.
TEST(ArchiveWithoutLocks, TheCauseIsToldWhenTheProgramEnds) {
    Folder dir;
    // (A build with the address checker wants its library first: told not to mind.)
    TmuxSession t(BinDir() + "/TVKCLOSE", dir.path,
                  {"TARVEK_ARCHIVE=" + dir.path + "/ALTOP", "TARVEK_PRINTER=" + dir.path + "/PRN",
                   "TARVEK_GRAPHICS=symbols", std::string("LD_PRELOAD=") + TVK_NO_LOCKS_SHIM,
                   "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"});
    ASSERT_TRUE(t.WaitFor(" scelta altop. ")) << t.Screen();
    t.Text("12");
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor("controllare dischetto !!")) << t.Screen();
    EXPECT_TRUE(EndsBySignal(t, SIGTERM));
    // The line may wrap at the window's edge: compared without blanks and breaks.
    const auto packed = [](std::string s) {
        std::erase_if(s, [](char c) { return c == ' ' || c == '\n'; });
        return s;
    };
    EXPECT_NE(packed(t.Screen()).find(packed("TVKCLOSE: l'archivio " + dir.path +
                                             "/ALTOP è su un file system che non tiene i blocchi dei record "
                                             "(No locks available)")),
              std::string::npos)
        << t.Screen();
}

}  // namespace
}  // namespace tvk::e2e
