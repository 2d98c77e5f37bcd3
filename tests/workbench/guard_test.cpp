// Who gets in: the token, the Host, the Origin of a change; and what a
// hostile client cannot do with the server (too much, too slow, a path out).
#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include "tests/workbench/raw_client.h"
#include "workbench/request_guard.h"

namespace tvk::workbench::test {
namespace {

TEST(RequestGuard, AdmitsOnlyTheTokenAtTheBoundAddressAndChangesFromItsOwnPages) {
    const GuardSettings s{kToken, {"127.0.0.1:8086", "localhost:8086"}, ""};
    const std::string wrong(64, 'b');
    struct Case {
        const char* name;
        RequestFacts r;
        bool allowed, set_cookie;
    };
    const std::vector<Case> cases = {
        {"the printed address", {"GET", "127.0.0.1:8086", "", kToken, "", ""}, true, true},
        {"the cookie", {"GET", "localhost:8086", "", "", kToken, ""}, true, false},
        {"no token", {"GET", "127.0.0.1:8086", "", "", "", ""}, false, false},
        {"a wrong token", {"GET", "127.0.0.1:8086", "", wrong, wrong, wrong}, false, false},
        {"a shorter token", {"GET", "127.0.0.1:8086", "", kToken.substr(1), "", ""}, false, false},
        {"a rebound name", {"GET", "evil.example:8086", "", "", kToken, ""}, false, false},
        {"another port", {"GET", "127.0.0.1:8087", "", "", kToken, ""}, false, false},
        {"no Host", {"GET", "", "", "", kToken, ""}, false, false},
        {"a change from its own page", {"PUT", "127.0.0.1:8086", "http://127.0.0.1:8086", "", kToken, ""}, true, false},
        {"a change from another site", {"POST", "127.0.0.1:8086", "http://evil.example", "", kToken, ""}, false, false},
        {"a change from another port", {"DELETE", "127.0.0.1:8086", "http://127.0.0.1:9999", "", kToken, ""}, false, false},
        {"a change from https", {"POST", "127.0.0.1:8086", "https://127.0.0.1:8086", "", kToken, ""}, false, false},
        {"a change with a null origin", {"POST", "127.0.0.1:8086", "null", "", kToken, ""}, false, false},
        {"a change with the cookie alone", {"POST", "127.0.0.1:8086", "", "", kToken, ""}, false, false},
        {"a change with the query alone", {"POST", "127.0.0.1:8086", "", kToken, "", ""}, false, false},
        {"a script's change", {"POST", "127.0.0.1:8086", "", "", "", kToken}, true, false},
        {"a script's change with a wrong token", {"POST", "127.0.0.1:8086", "", "", kToken, wrong}, false, false},
    };
    // Listening on every address: whatever name reaches the port, and
    // changes only from the origin of that same name.
    GuardSettings everywhere{kToken, {"0.0.0.0:8086"}, ":8086"};
    const std::vector<Case> anywhere = {
        {"any name of the machine", {"GET", "192.168.1.5:8086", "", "", kToken, ""}, true, false},
        {"that name's own page", {"PUT", "box.lan:8086", "http://box.lan:8086", "", kToken, ""}, true, false},
        {"another name's page", {"PUT", "box.lan:8086", "http://evil.example:8086", "", kToken, ""}, false, false},
        {"another port", {"GET", "box.lan:8087", "", "", kToken, ""}, false, false},
        {"no token", {"GET", "box.lan:8086", "", "", "", ""}, false, false},
    };
    for (const Case& c : anywhere) {
        const GuardAnswer a = CheckRequest(everywhere, c.r);
        EXPECT_EQ(a.allowed, c.allowed) << c.name << ": " << a.reason;
    }
    for (const Case& c : cases) {
        const GuardAnswer a = CheckRequest(s, c.r);
        EXPECT_EQ(a.allowed, c.allowed) << c.name << ": " << a.reason;
        EXPECT_EQ(a.set_cookie, c.set_cookie) << c.name;
        EXPECT_EQ(a.reason.empty(), c.allowed) << c.name;
    }
}

TEST_F(Workbench, TheTokenOfThePrintedAddressBecomesACookieAndLeavesTheAddress) {
    httplib::Client browser("127.0.0.1", port);
    const auto first = browser.Get(("/reflex?code=3&token=" + kToken + "&align=B4").c_str());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 303);
    EXPECT_EQ(first->get_header_value("Location"), "/reflex?align=B4&code=3");
    const std::string cookie = first->get_header_value("Set-Cookie");
    EXPECT_EQ(cookie, CookieName(port) + "=" + kToken + "; Path=/; HttpOnly; SameSite=Strict");
    const auto next = browser.Get("/reflex?align=B4&code=3", {{"Cookie", "other=1; " + CookieName(port) + "=" + kToken}});
    ASSERT_TRUE(next);
    EXPECT_EQ(next->status, 200);
    EXPECT_EQ(next->get_header_value("Content-Security-Policy"), "default-src 'self'");
}

TEST_F(Workbench, HostileRequestsAreRefusedAndChangeNothing) {
    const std::string before = ArchiveBytes();
    const std::string cookie = CookieName(port) + "=" + kToken;
    const std::string tag = Client().Get("/api/drivers/3")->get_header_value("ETag");
    struct Case {
        const char* name;
        const char* method;
        std::string path;
        httplib::Headers headers;
        int status;
    };
    const std::vector<Case> cases = {
        {"no token", "GET", "/api/drivers", {}, 403},
        {"a page with no token", "GET", "/drivers/3", {}, 403},
        {"a plot with no token", "GET", "/plot/reflex.svg?code=3&pmax=100&flm=30&align=B4", {}, 403},
        {"a wrong token", "GET", "/api/drivers", {{"X-Tarvek-Token", std::string(64, 'b')}}, 403},
        {"a rebound name", "GET", "/api/drivers", {{"X-Tarvek-Token", kToken}, {"Host", "evil.example:" + std::to_string(port)}}, 403},
        {"a deletion from another site", "DELETE", "/api/drivers/3", {{"Cookie", cookie}, {"Origin", "http://evil.example"}, {"If-Match", tag}}, 403},
        {"an import with the cookie alone", "POST", "/api/import", {{"Cookie", cookie}}, 403},
        {"a path out of the server", "GET", "/../../etc/passwd", {{"X-Tarvek-Token", kToken}}, 404},
        {"a path out, encoded", "GET", "/static/..%2f..%2f..%2fetc%2fpasswd", {{"X-Tarvek-Token", kToken}}, 404},
        {"a page that is no file of the program", "GET", "/static/../workbench_server.cpp", {{"X-Tarvek-Token", kToken}}, 404},
    };
    for (const Case& c : cases) {
        auto client = Client(false);
        httplib::Request req;
        req.method = c.method;
        req.path = c.path;
        req.headers = c.headers;
        if (req.method != "GET") req.body = "code,model\n3,GONE\n";
        const auto res = client.send(req);
        ASSERT_TRUE(res) << c.name;
        EXPECT_EQ(res->status, c.status) << c.name << ": " << res->body;
        EXPECT_EQ(res->body.find("root:"), std::string::npos) << c.name;
    }
    EXPECT_EQ(ArchiveBytes(), before);
}

TEST_F(Workbench, ABodyBeyondTheLimitIsRefusedUnread) {
    const std::string before = ArchiveBytes();
    const std::string huge(kMaxBodyBytes + 1, 'x');
    const auto res = Client().Post("/api/import", huge, "text/csv");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 413);
    EXPECT_EQ(ArchiveBytes(), before);
    EXPECT_EQ(Client().Post("/api/closed", std::string(kMaxBodyBytes - 10, ' '), "application/json")->status, 400);
}

// A raw connection to the server.
int Connect(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    return fd;
}

TEST_F(Workbench, ASlowClientIsCutOffWhileOthersAreServed) {
    Stop();
    Start(1);
    const int slow = Connect(port);
    const std::string part = "GET /api/drivers HTTP/1.1\r\nHost: " + host + "\r\nX-Tarv";
    ASSERT_EQ(::send(slow, part.data(), part.size(), 0), ssize_t(part.size()));
    // Meanwhile another client is answered at once.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Client().Get("/api/drivers")->status, 200);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    // The slow one gets a refusal once its read time runs out, and its
    // connection ends at the latest when the idle keep-alive wait is over.
    std::string answer;
    for (pollfd p{slow, POLLIN, 0}; ::poll(&p, 1, 4000) == 1;) {
        char bytes[512];
        const ssize_t n = ::recv(slow, bytes, sizeof bytes, 0);
        if (n <= 0) break;
        answer.append(bytes, size_t(n));
    }
    EXPECT_EQ(answer.find("200 OK"), std::string::npos) << answer;
    EXPECT_EQ(answer.find("WOOFER"), std::string::npos) << answer;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1 + kKeepAliveSeconds + 1)) << answer;
    ::close(slow);
}

TEST_F(Workbench, AFullTableGivesTheOldestIncompleteConnectionsPlaceToANewOne) {
    // Connections that never finish their request take every place; the
    // next client is answered, and the oldest of them has made room.
    std::vector<std::unique_ptr<RawClient>> idle;
    for (int i = 0; i < kMaxConnections; ++i) {
        idle.push_back(std::make_unique<RawClient>(port));
        ASSERT_TRUE(idle.back()->Send("GET /api/drivers HTTP/1.1\r\n"));
    }
    const auto res = Client().Get("/api/drivers");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    idle.front()->Read(std::chrono::seconds(2));
    EXPECT_TRUE(idle.front()->closed());
    idle.back()->Read(std::chrono::milliseconds(100));
    EXPECT_FALSE(idle.back()->closed());
}

TEST_F(Workbench, AStopAnswersTheRequestsReceivedWholeAndDropsTheOthers) {
    const auto import = [&](const std::string& body) {
        return RequestWithToken("POST", "/api/import", host,
                                "Content-Type: text/csv\r\nContent-Length: " + std::to_string(body.size()) + "\r\n");
    };
    const std::string whole_body = "code,model,FS\n40,WHOLE,30\n", late_body = "code,model,FS\n41,LATE,30\n";
    RawClient whole(port), late(port);
    ASSERT_TRUE(whole.Send(import(whole_body) + whole_body));
    ASSERT_TRUE(late.Send(import(late_body)));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::thread stopping([this] { Stop(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    late.Send(late_body);
    const std::string answer = whole.Read(std::chrono::seconds(5), "\"done\"");
    const std::string refused = late.Read(std::chrono::seconds(5));
    stopping.join();
    EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
    EXPECT_EQ(refused, "");
    EXPECT_NE(CommandOut({"show", "40", "--json"}).find("WHOLE"), std::string::npos);
    std::string out, err;
    EXPECT_NE(Command({"show", "41", "--json"}, out, err), 0) << out;
    // The server is gone: a new connection finds nobody.
    EXPECT_FALSE(RawClient(port).connected());
}

TEST_F(Workbench, TheDefaultPortTakenGoesToTheNextOneNeverShared) {
    ServerSettings s;
    s.archive = archive;
    s.token = kToken;
    WorkbenchServer first(s), second(s);
    std::string error;
    ASSERT_TRUE(first.Bind(error)) << error;
    ASSERT_TRUE(second.Bind(error)) << error;
    EXPECT_GE(first.port(), kDefaultPort);
    EXPECT_GT(second.port(), first.port());
    s.port = first.port();
    WorkbenchServer third(s);
    EXPECT_FALSE(third.Bind(error));
    EXPECT_NE(error.find(std::to_string(first.port())), std::string::npos) << error;
}

}  // namespace
}  // namespace tvk::workbench::test
