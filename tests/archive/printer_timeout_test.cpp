// Printers that do not answer: every wait ends at the printer's deadline
// with failure 24 and nothing left running; going on after it sends the
// job again whole; a stop request ends any wait at once.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/devices/device_factory.h"
#include "platform/devices/stop_signal.h"
#include "tests/archive/os_fixtures.h"

namespace tvk {
namespace {

using testing::ReadFile;
using testing::TempDir;
using Clock = std::chrono::steady_clock;

std::unique_ptr<Printer> PrinterFor(const std::string& target, int timeout = 1) {
    Settings s;
    s.printer = target;
    s.printer_timeout = timeout;
    return MakeSettingsPrinter(s);
}

std::string Job(size_t size) {
    std::string s;
    for (size_t i = 0; s.size() < size; ++i) s += "riga " + std::to_string(i) + "\r\n";
    s.resize(size);
    return s;
}

// No child process of the test is left, running or unreaped.
bool NoChildLeft() {
    int status = 0;
    return ::waitpid(-1, &status, WNOHANG) < 0 && errno == ECHILD;
}

// A pseudo-terminal whose other end nobody reads: a device that blocks.
struct StuckDevice {
    StuckDevice() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ::grantpt(master);
        ::unlockpt(master);
        path = ::ptsname(master);
        termios raw{};
        ::tcgetattr(master, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(master, TCSANOW, &raw);
        // The device's own end stays open between the printer's runs, so
        // that reading it waits for the next run instead of ending there.
        held = ::open(path.c_str(), O_RDWR | O_NOCTTY);
    }
    ~StuckDevice() {
        ::close(held);
        ::close(master);
    }
    // Everything the device was given, once it is read again.
    std::string Drain() {
        std::string got;
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
        char buf[65536];
        for (;;) {
            ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0) break;
            got.append(buf, size_t(n));
        }
        return got;
    }
    int master;
    std::string path;
    int held = -1;
};

struct Silent {
    const char* what;
    std::function<std::string(TempDir&)> target;  // the printer destination
    size_t job_size;
    const char* failing_step;  // "open", "write" or "close"
};

// Each destination fails with 24 at the step where it stops answering, about
// one deadline (1 s) after the step began, and leaves no process behind.
TEST(PrinterThatDoesNotAnswer, FailsAtTheDeadlineWithNothingLeftRunning) {
    StuckDevice device;
    const Silent cases[] = {
        {"spooler that never ends", [](TempDir&) { return std::string("|sleep 1000"); }, 100, "close"},
        {"full pipe into a spooler that reads nothing", [](TempDir&) { return std::string("|sleep 1000"); },
         1 << 20, "write"},
        {"FIFO without a reader",
         [](TempDir& dir) {
             ::mkfifo((dir / "fifo").c_str(), 0600);
             return dir / "fifo";
         },
         100, "open"},
        {"device that blocks", [&](TempDir&) { return device.path; }, 1 << 20, "write"},
    };
    for (const Silent& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        auto printer = PrinterFor(c.target(dir));
        const std::string job = Job(c.job_size);
        int open = 0, write = 0, close = 0;
        Clock::time_point began;
        auto step = [&](int& result, const std::function<int()>& op) {
            began = Clock::now();
            result = op();
            return result == 0;
        };
        (void)(step(open, [&] { return printer->Open(); }) && step(write, [&] { return printer->Write(job); }) &&
               step(close, [&] { return printer->Close(); }));
        const double took = std::chrono::duration<double>(Clock::now() - began).count();
        const std::string step_name = std::string(c.failing_step);
        EXPECT_EQ(open, step_name == "open" ? 24 : 0);
        EXPECT_EQ(write, step_name == "write" ? 24 : 0);
        EXPECT_EQ(close, step_name == "close" ? 24 : 0);
        EXPECT_GE(took, 0.9);
        EXPECT_LT(took, 3.0);
        EXPECT_TRUE(NoChildLeft());
    }
    device.Drain();
}

// Going on after the failure (the trap repeats the failed call) sends the
// job again from its first byte, once it answers.
TEST(PrinterThatDoesNotAnswer, GoingOnSendsTheWholeJobAgain) {
    {
        SCOPED_TRACE("spooler that hangs on its first run");
        TempDir dir;
        const std::string script = dir / "spool";
        testing::WriteFile(script,
                           "#!/bin/sh\n"
                           "if [ ! -e \"$1.ran\" ]; then : > \"$1.ran\"; exec sleep 1000; fi\n"
                           "exec cat > \"$1\"\n");
        ::chmod(script.c_str(), 0755);
        auto printer = PrinterFor("|" + script + " " + (dir / "out"));
        const std::string job = Job(5000);
        ASSERT_EQ(printer->Open(), 0);
        ASSERT_EQ(printer->Write(job), 0);  // inside the pipe's buffer
        EXPECT_EQ(printer->Close(), 24);
        EXPECT_EQ(printer->Close(), 0);
        EXPECT_EQ(ReadFile(dir / "out"), job);
        EXPECT_TRUE(NoChildLeft());
    }
    {
        SCOPED_TRACE("device that blocks, then is read again");
        StuckDevice device;
        auto printer = PrinterFor(device.path);
        const std::string head = "\x1b@", job = Job(1 << 20);
        ASSERT_EQ(printer->Open(), 0);
        ASSERT_EQ(printer->Write(head), 0);
        ASSERT_EQ(printer->Write(job), 24);
        std::string got;
        std::thread reader([&] {
            char buf[65536];
            while (got.size() < 2 * (head.size() + job.size())) {
                ssize_t n = ::read(device.master, buf, sizeof buf);
                if (n <= 0) break;
                got.append(buf, size_t(n));
                if (got.size() >= head.size() + job.size() &&
                    got.compare(got.size() - head.size() - job.size(), std::string::npos, head + job) == 0)
                    break;
            }
        });
        EXPECT_EQ(printer->Write(job), 0);
        EXPECT_EQ(printer->Close(), 0);
        reader.join();
        // What the first run delivered, then the whole job from its start.
        ASSERT_GT(got.size(), head.size() + job.size());
        const size_t first_run = got.size() - head.size() - job.size();
        EXPECT_EQ(got.substr(first_run), head + job);
        EXPECT_EQ(got.substr(0, first_run), (head + job).substr(0, first_run));
    }
}

// The deadline from the environment: whole seconds; anything else keeps
// the default of 30.
TEST(PrinterTimeoutSetting, WholeSecondsOrTheDefault) {
    const std::pair<const char*, int> cases[] = {
        {"1", 1}, {"45", 45}, {"", 30}, {"0", 30}, {"-5", 30}, {"1.5", 30}, {"10s", 30}, {"99999999999", 30},
    };
    for (auto [text, seconds] : cases) {
        ::setenv("TARVEK_PRINTER_TIMEOUT", text, 1);
        EXPECT_EQ(Settings::FromEnvironment().printer_timeout, seconds) << text;
    }
    ::unsetenv("TARVEK_PRINTER_TIMEOUT");
    EXPECT_EQ(Settings::FromEnvironment().printer_timeout, 30);
}

// A stop signal during a printer wait (here a spooler that never ends,
// with the default deadline of 30 s) ends the wait within a second; the
// printer then ends the spooler.
TEST(PrinterThatDoesNotAnswer, StopSignalEndsTheWait) {
    struct sigaction sa {}, old {};
    sa.sa_handler = [](int) { g_stop_signal = SIGTERM; };
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGALRM, &sa, &old);
    auto printer = PrinterFor("|sleep 1000", 30);
    ASSERT_EQ(printer->Open(), 0);
    ASSERT_EQ(printer->Write("x"), 0);
    itimerval in_300ms{{0, 0}, {0, 300000}};
    ::setitimer(ITIMER_REAL, &in_300ms, nullptr);
    const auto began = Clock::now();
    int stopped_by = 0;
    try {
        printer->Close();
    } catch (const StopRequested& s) {
        stopped_by = s.signal;
    }
    EXPECT_EQ(stopped_by, SIGTERM);
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - began).count(), 1.3);
    printer.reset();
    EXPECT_TRUE(NoChildLeft());
    g_stop_signal = 0;
    ::sigaction(SIGALRM, &old, nullptr);
}

}  // namespace
}  // namespace tvk
