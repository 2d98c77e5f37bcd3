#include "workbench/serve_command.h"

#include <CLI/CLI.hpp>
#include <csignal>
#include <pthread.h>
#include <thread>

#include "platform/settings.h"
#include "workbench/workbench_server.h"

namespace tvk::workbench {

namespace {

// SIGINT, SIGTERM and SIGHUP are taken by one thread, which stops the
// server; the others (the gate and the server's workers among them) never
// see them, so no request is cut off half-way, and no handler of the
// command's (SIGHUP's removes its temporary files) runs under the server.
class StopSignals {
public:
    StopSignals() {
        sigemptyset(&set_);
        sigaddset(&set_, SIGINT);
        sigaddset(&set_, SIGTERM);
        sigaddset(&set_, SIGHUP);
        pthread_sigmask(SIG_BLOCK, &set_, &old_);
    }
    ~StopSignals() {
        Finish();
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    // Ends the watcher (woken with a signal of its own when none came).
    void Finish() {
        if (!watcher_.joinable()) return;
        pthread_kill(watcher_.native_handle(), SIGTERM);
        watcher_.join();
    }
    void Watch(WorkbenchServer& server) {
        watcher_ = std::thread([this, &server] {
            int signal = 0;
            sigwait(&set_, &signal);
            server.Stop();
        });
    }

private:
    sigset_t set_{}, old_{};
    std::thread watcher_;
};

}  // namespace

int RunServe(const std::vector<std::string>& args, const std::string& archive, std::ostream& out, std::ostream& err) {
    const Settings env = Settings::FromEnvironment();
    ServerSettings s;
    s.archive = archive;
    s.lock_wait_ms = env.lock_wait_ms;
    CLI::App app{"The archive and the designers on a web page of this machine, until Ctrl-C.", "tarvek serve"};
    app.add_option("--port", s.port, "the port (default: 8086, or the next free one; 0: any free port)")
        ->check(CLI::Range(0, 65535))
        ->type_name("N");
    app.add_option("--archive", s.archive, "the archive file (default: TARVEK_ARCHIVE, else ALTOP here)")
        ->capture_default_str()
        ->type_name("PATH");
    app.add_option("--bind", s.bind, "the address to listen on (default: 127.0.0.1, this machine only)")
        ->capture_default_str()
        ->type_name("ADDR");
    bool quiet = false;
    app.add_flag("--quiet", quiet, "no line a request on standard error (failures are still told)");
    try {
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) {
            app.exit(e, out, err);
            return 0;
        }
        err << "tarvek serve: " << e.what() << "\nRun with --help for more information.\n";
        return 2;
    }

    s.log = &err;
    s.log_requests = !quiet;
    StopSignals signals;
    WorkbenchServer server(s);
    std::string error;
    if (!server.Bind(error)) {
        err << "tarvek serve: " << error << "\n";
        return 1;
    }
    // The address for a person, then the token for a script.
    out << server.Address() << "\ntoken " << server.token() << std::endl;
    if (!IsLoopback(s.bind))
        err << "tarvek serve: warning: " << s.bind
            << " is reachable from other machines; anyone who learns the token, or the address before its key "
               "is used, can change the archive\n";
    err << "tarvek serve: the archive " << s.archive << "; Ctrl-C ends\n";
    signals.Watch(server);
    server.Run();
    signals.Finish();
    err << "tarvek serve: stopped\n";
    return 0;
}

}  // namespace tvk::workbench
