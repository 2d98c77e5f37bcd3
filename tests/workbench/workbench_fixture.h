// A workbench server in the test's own process, on a free loopback port,
// over an archive of a few drivers in a folder of its own.
#pragma once
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "programs/tarvek_cli/command_line.h"
#include "workbench/workbench_server.h"

namespace tvk::workbench::test {

// Gives tests a running server and the tarvek command over one shared archive, so that each sees
// what the other writes. SetUp imports the rows through the command and then starts the server on
// a thread; TearDown stops it before the folder is removed. Tests may call Stop and Start
// themselves for a restart over the same archive, after which port and host are new and a new
// Client is needed.
inline const std::string kToken(64, 'a');
// The printed address's one-time key.
inline const std::string kKey(64, 'c');

// Three drivers; code 3 has every value the designers need.
inline const char* kDrivers =
    "code,model,DE,CMS,FS,QTS,RE,QMS,MS,QES,MA,BL,VAS,SPL,PA,XC,PO,V\n"
    "1,SMALL ONE,105,0.8,52,0.44,5.6,3.9,9.5,0.49,0,5.8,10.3,87.2,0,0,0,0\n"
    "3,WOOFER 21,168,0.7495944,32,0.36444443,5.8,4.1,33,0.4,0,9.808575,51.433025,89.59663,0,0,0,0\n"
    "7,\"<script>alert(1)\",100,1,40,0.5,6,4,20,0.55,0,7,20,88,0,0,0,0\n";

class Workbench : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart, the counter the tests
        // within one.
        folder_ = std::filesystem::temp_directory_path() /
                  ("tarvek-workbench-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::create_directories(folder_);
        archive = (folder_ / "ALTOP").string();
        const std::string csv = (folder_ / "drivers.csv").string();
        std::ofstream(csv) << kDrivers;
        std::string out, err;
        ASSERT_EQ(Command({"import", csv}, out, err), 0) << err;
        Start();
    }
    void TearDown() override {
        Stop();
        std::filesystem::remove_all(folder_);
    }

    // Port 0 lets the system choose a free port, so port and host can be read only after Bind.
    void Start(int read_timeout_seconds = 5) {
        ServerSettings s;
        s.archive = archive;
        s.lock_wait_ms = 2000;
        s.port = 0;
        s.token = kToken;
        s.key = kKey;
        s.read_timeout_seconds = read_timeout_seconds;
        server_ = std::make_unique<WorkbenchServer>(s);
        std::string error;
        ASSERT_TRUE(server_->Bind(error)) << error;
        port = server_->port();
        host = "127.0.0.1:" + std::to_string(port);
        thread_ = std::thread([this] { server_->Run(); });
    }
    // The thread runs inside the server object, so it must be joined before the object is
    // destroyed. A second call finds no server and returns.
    void Stop() {
        if (!server_) return;
        server_->Stop();
        thread_.join();
        server_.reset();
    }

    // The tarvek command run on the same archive; its exit status.
    int Command(std::vector<std::string> args, std::string& out, std::string& err) const {
        // The program's name comes first, as in argv, so callers pass just the subcommand and its
        // options.
        args.insert(args.begin(), "tarvek");
        args.push_back("--archive=" + archive);
        Settings settings;
        settings.archive_path = archive;
        std::ostringstream o, e;
        const int status = cli::RunCommandLine(args, settings, o, e, [] { return std::string(); });
        out = o.str();
        err = e.str();
        return status;
    }
    std::string CommandOut(const std::vector<std::string>& args) const {
        std::string out, err;
        // EXPECT and not ASSERT, which returns without a value and so needs a void function.
        EXPECT_EQ(Command(args, out, err), 0) << err;
        return out;
    }

    // A client as a script uses the API: the token in its header.
    httplib::Client Client(bool with_token = true) const {
        httplib::Client c("127.0.0.1", port);
        c.set_read_timeout(10, 0);
        if (with_token) c.set_default_headers({{"X-Tarvek-Token", kToken}});
        return c;
    }

    std::string ArchiveBytes() const {
        // A file that cannot be opened gives an empty string.
        std::ifstream in(archive, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string Folder() const { return folder_.string(); }
    const WorkbenchServer& server() const { return *server_; }

    std::string archive, host;
    int port = 0;

private:
    static inline int counter_ = 0;
    std::filesystem::path folder_;
    std::unique_ptr<WorkbenchServer> server_;
    std::thread thread_;
};

}  // namespace tvk::workbench::test
