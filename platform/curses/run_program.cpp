#include "platform/curses/run_program.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <vector>
#include <limits.h>
#include <unistd.h>

#include "platform/devices/absent_devices.h"
#include "platform/curses/curses_session.h"
#include "platform/devices/device_factory.h"
#include "platform/devices/lock_notice_file.h"
#include "platform/devices/message_text.h"
#include "platform/devices/own_folder.h"
#include "core/failure.h"

namespace tvk {

namespace {

void OnStopSignal(int sig) {
    g_stop_signal = sig;
    WakeUp();
}

// The stop signals end the program through its way out (never a core dump
// with the terminal left raw).  A file-size limit makes the write that
// passes it fail with EFBIG, reported as the device's failure, in place of
// the signal that would end the program on the spot.
void InstallStopSignals() {
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: a wait for a key wakes up at once
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(sig, &sa, nullptr);
    std::signal(SIGXFSZ, SIG_IGN);
}

// A message on standard error, its outside values made harmless.
void Tell(const char* name, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", EscapeControls(name).c_str(), EscapeControls(message).c_str());
}

class ExecStart : public ProgramStart {
public:
    ExecStart(const char* name, CursesSession& session, Printer& printer, std::string folder,
              const std::vector<std::string>& notices)
        : name_(name), session_(session), printer_(printer), folder_(std::move(folder)), notices_(notices) {}

    // The next program is started by its absolute path, which is also the
    // argv[0] it gets, so that it finds its own folder the same way.
    int HandOver(const std::string& program) override {
        if (folder_.empty()) {
            failure_ = "impossibile avviare " + program + ": la cartella dei programmi non si conosce";
            return 53;
        }
        // Nothing runs destructors past exec: a job left open after a
        // failure is given up here.
        printer_.Abandon();
        session_.Restore();
        // What the user must still be told (a picture file left unwritten)
        // is said before the next program takes the screen.
        for (const std::string& notice : notices_) Tell(name_, notice);
        const int err = ExecSibling(folder_, program);
        // Still here: the running program goes on, with the terminal back.
        session_.Resume();
        failure_ = "impossibile avviare " + program + " (" + SiblingPath(folder_, program) + "): " + std::strerror(err);
        return ExecFailureNumber(err);
    }
    std::string LastFailure() const override { return failure_; }

private:
    const char* name_;
    CursesSession& session_;
    Printer& printer_;
    std::string folder_;
    const std::vector<std::string>& notices_;
    std::string failure_;
};

// A program that ends without clearing its screen leaves it standing: the
// terminal's own screen comes back when curses lets go, so the rows are
// written out again there, up to the last one that holds anything.
void LeaveLastScreen(const ScreenModel& model) {
    std::vector<std::string> rows;
    for (int r = 1; r <= kRows; ++r) {
        std::string row = model.RowText(r);
        while (!row.empty() && row.back() == ' ') row.pop_back();
        rows.push_back(row);
    }
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    for (const std::string& row : rows) std::printf("%s\n", row.c_str());
    std::fflush(stdout);
}

}  // namespace

int RunOnTerminal(const char* name, int argc, char** argv, const std::function<int(Platform&)>& body,
                  const ProgramDevices& devices) {
    (void)argc;
    CursesSession::SelectUtf8Locale();
    InstallStopSignals();
    Settings settings = Settings::FromEnvironment();
    const std::string own_folder = OwnFolder(argv ? argv[0] : nullptr);

    CursesSession session(stdout, stdin);
    if (!session.ok()) {
        Tell(name, session.error());
        return 1;
    }
    // Even a failure that ends the process without unwinding gives the
    // terminal back first.
    static CursesSession* active = nullptr;
    active = &session;
    std::set_terminate([] {
        if (active) active->Restore();
        std::abort();
    });
    Console console(session);
    std::vector<std::string> notices;
    auto archive = WithLockNotice(MakeFileRecordFile(settings.lock_wait_ms), settings.archive_path, notices);
    std::unique_ptr<Printer> printer = devices.printer ? devices.printer(settings) : MakeAbsentPrinter();
    std::unique_ptr<Graphics> graphics =
        devices.graphics
            ? devices.graphics(session, settings, settings.BesideArchive(std::string(name) + ".PNG"), &notices)
            : MakeAbsentGraphics();
    ExecStart start(name, session, *printer, own_folder, notices);
    Platform p{console, session, *graphics, *printer, *archive, start, settings};

    int status = 0;
    bool ended_normally = false;
    std::string message;
    try {
        status = body(p);
        ended_normally = true;
    } catch (const HandOverFailed& h) {
        message = h.what();
        status = h.status;
    } catch (const StopRequested& s) {
        status = s.signal ? 128 + s.signal : 1;
    } catch (const Failure& f) {
        message = "errore " + std::to_string(f.number) + " alla linea " + std::to_string(f.place);
        status = 1;
    } catch (const std::exception& e) {
        message = e.what();
        status = 1;
    } catch (...) {
        message = "interruzione imprevista del programma";
        status = 1;
    }
    if (archive->IsOpen()) archive->Close();
    session.Restore();
    if (ended_normally) LeaveLastScreen(console.model());
    for (const std::string& notice : notices) Tell(name, notice);
    if (!message.empty()) Tell(name, message);
    return status;
}

}  // namespace tvk
