// What a hostile client of the same machine cannot do to the server: hold
// it with requests dribbled a byte at a time, make it answer a request in
// a thousand parts, slip a second request past it in the framing of the
// first; and what an honest one may: send two requests at once.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <regex>
#include <sys/wait.h>

#include "tests/workbench/raw_client.h"
#include "workbench/request_head.h"

namespace tvk::workbench::test {
namespace {

using namespace std::chrono_literals;

// Clients that each send a byte of a header that never ends, every
// `every`, until told to stop.
class Dribblers {
public:
    // The connections are opened and their heads begun before the thread starts, so all of them
    // exist when the constructor returns. From then on only the thread uses the clients, which is
    // why they need no lock.
    Dribblers(int port, int count, std::chrono::milliseconds every) {
        for (int i = 0; i < count; ++i) {
            clients_.push_back(std::make_unique<RawClient>(port));
            clients_.back()->Send("GET /api/drivers HTTP/1.1\r\nX-Slow: ");
        }
        thread_ = std::thread([this, every] {
            while (!done_) {
                for (auto& c : clients_) c->Send("a");
                std::this_thread::sleep_for(every);
            }
        });
    }
    // The flag is set before the join, or the join would not end. The wait can last one `every`,
    // as the sleep is not interrupted. Without the join, destroying a running thread would end the
    // program.
    ~Dribblers() {
        done_ = true;
        thread_.join();
    }

private:
    std::vector<std::unique_ptr<RawClient>> clients_;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

TEST_F(Workbench, SlowClientsWithoutTheTokenDoNotDelayANormalOne) {
    Dribblers slow(port, 100, 500ms);
    // This leaves time for the slow connections to be taken up before the normal client comes.
    std::this_thread::sleep_for(200ms);
    auto client = Client();
    // These 4 seconds are the real bound of the test: a server held up for longer yields no
    // result, and the assertion below fails.
    client.set_read_timeout(4, 0);
    const auto res = client.Get("/api/drivers");
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, 200);
}

TEST_F(Workbench, ARequestDribbledPastItsDeadlineIsDropped) {
    Stop();
    // The 1 is the limit in seconds that the pieces together overrun, though no single pause does.
    Start(1);
    // Every piece comes well within a second of the one before; the whole
    // takes two.
    RawClient c(port);
    const std::string request = RequestWithToken("GET", "/api/drivers", host);
    // Rounding the size up keeps the count at 20 or fewer: a request of 150 bytes is cut into
    // pieces of 8, which makes 19 of them and about 1.9 seconds.
    const size_t pieces = 20, size = request.size() / pieces + 1;
    // Sending stops early once it fails, as it may after the server has dropped the connection.
    for (size_t at = 0; at < request.size() && c.Send(request.substr(at, size)); at += size)
        std::this_thread::sleep_for(100ms);
    const std::string answer = c.Read(3s);
    EXPECT_EQ(answer.rfind("HTTP/1.1 408", 0), 0u) << answer;
    EXPECT_EQ(answer.find("WOOFER"), std::string::npos) << answer;
    EXPECT_TRUE(c.closed());
}

TEST_F(Workbench, AThousandPartRangeGetsTheOrdinaryAnswer) {
    std::string ranges = "bytes=0-";
    // With the first range this makes 1000, each asking for the whole body, so honouring them
    // would multiply the answer a thousandfold.
    for (int i = 1; i < 1000; ++i) ranges += ",0-";
    const std::string plot = "/plot/reflex.svg?code=3&pmax=100&flm=30&align=B4";
    struct Case {
        const char* name;
        bool with_token;
        int status;
    };
    for (const Case& c : {Case{"a plot", true, 200}, Case{"a refusal", false, 401}}) {
        const auto plain = Client(c.with_token).Get(plot.c_str());
        const auto ranged = Client(c.with_token).Get(plot.c_str(), {{"Range", ranges}});
        ASSERT_TRUE(plain && ranged) << c.name;
        // The status stays 200, not the 206 of a partial answer, so the header is ignored
        // altogether.
        EXPECT_EQ(ranged->status, c.status) << c.name;
        EXPECT_EQ(ranged->get_header_value("Content-Type"), plain->get_header_value("Content-Type")) << c.name;
        EXPECT_EQ(ranged->body.size(), plain->body.size()) << c.name;
        // A plain comparison in EXPECT_TRUE keeps two whole plots out of the failure message.
        EXPECT_TRUE(ranged->body == plain->body) << c.name;
    }
}

TEST_F(Workbench, TwoRequestsSentTogetherAreBothAnsweredInOrder) {
    RawClient c(port);
    // Both requests go out in one piece, so bytes of the second may arrive with the first and must
    // be kept for the next answer.
    ASSERT_TRUE(c.Send(RequestWithToken("GET", "/api/drivers/1", host) + RequestWithToken("GET", "/api/drivers/3", host)));
    const std::string answers = c.Read(5s, "WOOFER 21");
    const size_t first = answers.find("SMALL ONE"), second = answers.find("WOOFER 21");
    ASSERT_NE(second, std::string::npos) << answers;
    // If the first driver is missing, find gives npos, the largest value, and this fails as well.
    EXPECT_LT(first, second) << answers;
    EXPECT_EQ(answers.rfind("HTTP/1.1 200", 0), 0u) << answers;
    EXPECT_NE(answers.find("HTTP/1.1 200", first), std::string::npos) << answers;
}

TEST_F(Workbench, AFramingThatCouldHideASecondRequestIsRefused) {
    const std::string before = ArchiveBytes();
    const std::string body = "code,model\n3,GONE\n", length = std::to_string(body.size());
    // Host and token are right, so a refusal can only come from the framing that follows.
    const std::string start = "POST /api/import HTTP/1.1\r\nHost: " + host + "\r\nX-Tarvek-Token: " + kToken + "\r\n";
    struct Case {
        const char* name;
        std::string request;
    };
    // In several cases two readers could disagree on where the body ends: with lengths 0 and 18,
    // one that takes the first would read the 18 bytes of body as the next request. The chunked
    // case is framed correctly, its size 12 being hexadecimal for 18, and is refused all the same.
    const std::vector<Case> cases = {
        {"chunked and a length", start + "Transfer-Encoding: chunked\r\nContent-Length: " + length + "\r\n\r\n" + body},
        {"chunked alone", start + "Transfer-Encoding: chunked\r\n\r\n12\r\n" + body + "\r\n0\r\n\r\n"},
        {"two equal lengths", start + "Content-Length: " + length + "\r\nContent-Length: " + length + "\r\n\r\n" + body},
        {"two lengths", start + "Content-Length: 0\r\nContent-Length: " + length + "\r\n\r\n" + body},
        {"a length with a sign", start + "Content-Length: +" + length + "\r\n\r\n" + body},
        {"a list of lengths", start + "Content-Length: " + length + ", " + length + "\r\n\r\n" + body},
        {"a space before the colon", start + "Content-Length : " + length + "\r\n\r\n" + body},
        {"a folded header", start + "X-A: 1\r\n Content-Length: " + length + "\r\n\r\n" + body},
        {"lines ended by LF alone", "POST /api/import HTTP/1.1\nHost: " + host + "\nX-Tarvek-Token: " + kToken +
                                        "\nContent-Length: " + length + "\n\n" + body},
        {"two Hosts", start + "Host: evil.example\r\nContent-Length: " + length + "\r\n\r\n" + body},
    };
    for (const Case& c : cases) {
        RawClient raw(port);
        ASSERT_TRUE(raw.Send(c.request)) << c.name;
        const std::string answer = raw.Read(3s);
        EXPECT_EQ(answer.rfind("HTTP/1.1 400", 0), 0u) << c.name << ": " << answer;
        // The search starts after the first character, so it finds a second status line if the
        // body was taken for another request.
        EXPECT_EQ(answer.find("HTTP/1.1", 1), std::string::npos) << c.name << ": " << answer;
        EXPECT_TRUE(raw.closed()) << c.name;
    }
    EXPECT_EQ(ArchiveBytes(), before);
}

// `tarvek serve` as the user runs it, on any free port.
class ServeProcess {
public:
    // When the child cannot be started or prints no address, port stays 0, which callers must
    // check before they use it.
    explicit ServeProcess(const std::string& archive) {
        int out[2];
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDERR_FILENO);
            ::close(out[0]);
            ::execl(TVK_BIN_DIR "/tarvek", "tarvek", "serve", "--port", "0", "--archive", archive.c_str(), "--quiet",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        std::string first;
        char byte;
        // Reading goes byte by byte up to the first line end, waiting at most 10 seconds for each
        // byte. The parent has closed its own writing end, so a child that dies early ends the
        // loop at once.
        for (pollfd p{out[0], POLLIN, 0}; first.find('\n') == std::string::npos && ::poll(&p, 1, 10000) == 1 &&
                                          ::read(out[0], &byte, 1) == 1;)
            first += byte;
        ::close(out[0]);
        std::smatch m;
        if (std::regex_search(first, m, std::regex(":([0-9]+)/"))) port = std::stoi(m[1]);
    }
    ~ServeProcess() {
        if (pid_ > 0 && WaitExit(std::chrono::milliseconds(0)) == kRunning) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // Call this only before WaitExit has reported an end: pid_ is -1 afterwards, and kill takes -1
    // to mean every process it may signal.
    void Signal(int signal) const { ::kill(pid_, signal); }
    // The exit status, when the command ends within `wait` (a signal that
    // ended it as 128 and its number).
    int WaitExit(std::chrono::milliseconds wait) {
        const auto until = std::chrono::steady_clock::now() + wait;
        // The state is looked at before the time, so a wait of 0 still checks once.
        do {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                // Once collected, the process number may be given to another process, so it is
                // forgotten here and the destructor leaves it alone.
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < until);
        return kRunning;
    }
    // No exit status can equal this, as those are 0 or more.
    static constexpr int kRunning = -1;
    int port = 0;

private:
    pid_t pid_ = -1;
};

TEST_F(Workbench, EachStopSignalEndsTheServeCommandWhileSlowClientsHoldConnections) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        ServeProcess serve(archive);
        ASSERT_GT(serve.port, 0) << strsignal(signal);
        int status;
        {
            // The inner block keeps the slow clients sending until the command has ended or the
            // wait is over.
            Dribblers slow(serve.port, 5, 200ms);
            std::this_thread::sleep_for(300ms);
            serve.Signal(signal);
            status = serve.WaitExit(std::chrono::seconds(kStopGraceSeconds + 5));
        }
        // A signal left to its default action would show as 128 and its number, 143 for SIGTERM,
        // so 0 means that the command ended in order.
        EXPECT_EQ(status, 0) << strsignal(signal);
    }
}

TEST(RequestHead, TheHeadHandedOnKeepsNoneOfTheConnectionsOwnHeadersNorTheGates) {
    const std::string bytes =
        "PUT /api/drivers/3?derive=1 HTTP/1.1\r\nHost: h\r\nRange: bytes=0-\r\nIf-Range: x\r\n"
        "Connection: keep-alive\r\nX-Tarvek-Received: 1\r\nExpect: 100-continue\r\ncontent-length: 2\r\n\r\n{}";
    // The limits are 8192 bytes for the head and 4 for the body; the last two arguments are the
    // header to set and its value.
    const RequestHead h = ReadRequestHead(bytes, {8192, 4}, "X-Tarvek-Received", "77");
    ASSERT_EQ(h.state, HeadState::Whole) << h.reason;
    EXPECT_EQ(h.path, "/api/drivers/3");
    EXPECT_EQ(h.body_bytes, 2u);
    EXPECT_TRUE(h.expects_continue);
    EXPECT_FALSE(h.close_after);
    // The client's own X-Tarvek-Received: 1 is gone and only the value 77 given by the caller
    // remains, so a client cannot supply that header itself.
    EXPECT_EQ(h.forwarded,
              "PUT /api/drivers/3?derive=1 HTTP/1.1\r\nHost: h\r\nContent-Length: 2\r\n"
              "X-Tarvek-Received: 77\r\n\r\n");
    // A head not yet whole is waited for up to the limit, no further.
    EXPECT_EQ(ReadRequestHead(bytes.substr(0, 40), {8192, 4}, "X", "").state, HeadState::Incomplete);
    // These 40 bytes are still incomplete but already exceed the limit of 32, so waiting for more
    // is pointless.
    EXPECT_EQ(ReadRequestHead(bytes.substr(0, 40), {32, 4}, "X", "").state, HeadState::HeadTooLarge);
    // The declared length of 2 is over the limit of 1.
    EXPECT_EQ(ReadRequestHead(bytes, {8192, 1}, "X", "").state, HeadState::BodyTooLarge);
    std::string empty_lines;
    while (empty_lines.size() < 9000) empty_lines += "\r\n";
    // Empty lines ahead of a request count towards the head as well; otherwise a client could send
    // them without end.
    EXPECT_EQ(ReadRequestHead(empty_lines, {8192, 1}, "X", "").state, HeadState::HeadTooLarge);
}

}  // namespace
}  // namespace tvk::workbench::test
