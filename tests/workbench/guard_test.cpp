// Who gets in: the pages for the Host, the data for the token in a header,
// the key traded once, the Origin of a change and of the trade; and what a
// hostile client cannot do with the server (too much, too slow, a path out).
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <nlohmann/json.hpp>

#include "tests/workbench/raw_client.h"
#include "tests/workbench/workbench_fixture.h"
#include "workbench/access_token.h"
#include "workbench/request_guard.h"

namespace tvk::workbench::test {
namespace {

// The method counts as well as the path: GET /drivers/3 is a page, but DELETE on the same path is
// data and so needs the token. The session path is a kind of its own for either method.
TEST(RequestGuard, TheResourceOfARequest) {
    struct Case {
        const char* method;
        const char* path;
        Resource resource;
    };
    const std::vector<Case> cases = {
        {"GET", "/", Resource::Page},
        {"GET", "/drivers/3", Resource::Page},
        {"HEAD", "/static/common.js", Resource::Page},
        {"GET", "/api/drivers", Resource::Data},
        {"GET", "/plot/closed.svg", Resource::Data},
        {"POST", "/plot/compare.svg", Resource::Data},
        // A change is never a page, whatever its path.
        {"POST", "/", Resource::Data},
        {"DELETE", "/drivers/3", Resource::Data},
        {"POST", "/api/session", Resource::Session},
        {"GET", "/api/session", Resource::Session},
    };
    for (const Case& c : cases) EXPECT_EQ(ResourceOf(c.method, c.path), c.resource) << c.method << " " << c.path;
}

// CheckRequest is called directly on plain facts, with no server or socket, so combinations of
// headers can be listed that an ordinary client would not send.
TEST(RequestGuard, PagesForTheBoundAddressDataForTheTokenInAHeaderChangesFromItsOwnPages) {
    // With the last member empty, a Host must be one of the two listed, port included.
    const GuardSettings s{kToken, {"127.0.0.1:8086", "localhost:8086"}, ""};
    const std::string wrong(64, 'b'), bearer = "Bearer " + kToken, own = "http://127.0.0.1:8086";
    const auto P = Resource::Page, D = Resource::Data, K = Resource::Session;
    struct Case {
        const char* name;
        RequestFacts r;  // method, resource, host, origin, authorization, X-Tarvek-Token
        int status;      // 0: allowed
    };
    // The cases also fix which refusal wins. A foreign Host gives 403 even with the right token,
    // so the Host outranks the token. A foreign Origin gives 403 on a change that carries the
    // token. A missing Origin is accepted for a change, since scripts send none, but not for the
    // key's trade, where not even the token makes up for it.
    const std::vector<Case> cases = {
        {"a page with no token", {"GET", P, "127.0.0.1:8086", "", "", ""}, 0},
        {"a page by localhost", {"GET", P, "localhost:8086", "", "", ""}, 0},
        {"a page through a rebound name", {"GET", P, "evil.example:8086", "", "", ""}, 403},
        {"a page of another port", {"GET", P, "127.0.0.1:8087", "", "", ""}, 403},
        {"a page with no Host", {"GET", P, "", "", "", ""}, 403},
        {"data with no token", {"GET", D, "127.0.0.1:8086", "", "", ""}, 401},
        {"the Bearer token", {"GET", D, "127.0.0.1:8086", "", bearer, ""}, 0},
        {"the scheme in lower case", {"GET", D, "127.0.0.1:8086", "", "bearer " + kToken, ""}, 0},
        {"the X-Tarvek-Token header", {"GET", D, "localhost:8086", "", "", kToken}, 0},
        {"a wrong token", {"GET", D, "127.0.0.1:8086", "", "Bearer " + wrong, wrong}, 401},
        {"a shorter token", {"GET", D, "127.0.0.1:8086", "", "", kToken.substr(1)}, 401},
        {"the token under another scheme", {"GET", D, "127.0.0.1:8086", "", "Basic " + kToken, ""}, 401},
        {"the token with no scheme", {"GET", D, "127.0.0.1:8086", "", kToken, ""}, 401},
        {"the token through a rebound name", {"GET", D, "evil.example:8086", "", bearer, ""}, 403},
        {"the token at another port", {"GET", D, "127.0.0.1:8087", "", bearer, ""}, 403},
        {"a change from its own page", {"PUT", D, "127.0.0.1:8086", own, bearer, ""}, 0},
        {"a script's change", {"POST", D, "127.0.0.1:8086", "", "", kToken}, 0},
        {"a script's change with a wrong token", {"POST", D, "127.0.0.1:8086", "", "", wrong}, 401},
        {"a change from another site", {"POST", D, "127.0.0.1:8086", "http://evil.example", bearer, ""}, 403},
        {"a change from another port", {"DELETE", D, "127.0.0.1:8086", "http://127.0.0.1:9999", bearer, ""}, 403},
        {"a change from https", {"POST", D, "127.0.0.1:8086", "https://127.0.0.1:8086", bearer, ""}, 403},
        {"a change with a null origin", {"POST", D, "127.0.0.1:8086", "null", bearer, ""}, 403},
        {"the key's trade from its own page", {"POST", K, "127.0.0.1:8086", own, "", ""}, 0},
        {"the key's trade from another port", {"POST", K, "127.0.0.1:8086", "http://127.0.0.1:9999", "", ""}, 403},
        {"the key's trade with no Origin", {"POST", K, "127.0.0.1:8086", "", "", kToken}, 403},
        {"the key's trade through a rebound name", {"POST", K, "evil.example:8086", "http://evil.example:8086", "", ""}, 403},
    };
    for (const Case& c : cases) {
        const GuardAnswer a = CheckRequest(s, c.r);
        // An allowed request is mapped to 0, so a single number in the table covers both outcomes.
        EXPECT_EQ(a.allowed ? 0 : a.status, c.status) << c.name << ": " << a.reason;
        // A reason must be present exactly when the request is refused.
        EXPECT_EQ(a.reason.empty(), a.allowed) << c.name;
    }
    // Listening on every address: whatever name reaches the port, and
    // changes only from the origin of that same name.
    const GuardSettings everywhere{kToken, {"0.0.0.0:8086"}, ":8086"};
    const std::vector<Case> anywhere = {
        {"any name of the machine", {"GET", D, "192.168.1.5:8086", "", bearer, ""}, 0},
        {"that name's own page", {"PUT", D, "box.lan:8086", "http://box.lan:8086", bearer, ""}, 0},
        {"another name's page", {"PUT", D, "box.lan:8086", "http://evil.example:8086", bearer, ""}, 403},
        {"another port", {"GET", D, "box.lan:8087", "", bearer, ""}, 403},
        {"no token", {"GET", D, "box.lan:8086", "", "", ""}, 401},
        {"the key's trade from that name's page", {"POST", K, "box.lan:8086", "http://box.lan:8086", "", ""}, 0},
        {"the key's trade from another name", {"POST", K, "box.lan:8086", "http://evil.example:8086", "", ""}, 403},
    };
    for (const Case& c : anywhere) {
        const GuardAnswer a = CheckRequest(everywhere, c.r);
        EXPECT_EQ(a.allowed ? 0 : a.status, c.status) << c.name << ": " << a.reason;
    }
}

TEST_F(Workbench, PagesStylesAndScriptsOpenWithoutTheTokenAndLeaveNoCookie) {
    // A bare client is used instead of the fixture's Client(), so that no token is sent along.
    httplib::Client browser("127.0.0.1", port);
    for (const char* path : {"/", "/drivers/3", "/reflex?code=3&align=B4", "/static/common.js", "/static/style.css"}) {
        const auto res = browser.Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 200) << path;
        EXPECT_FALSE(res->has_header("Set-Cookie")) << path;
        // This policy lets a page load only from its own origin and bars inline scripts and
        // styles, so the pages must keep both in files under /static/.
        EXPECT_EQ(res->get_header_value("Content-Security-Policy"), "default-src 'self'") << path;
    }
}

TEST_F(Workbench, TheKeyIsTradedOnceFromAPageOfThisServerAndIsNoToken) {
    // The key stands after the '#', a part of the address that a browser keeps to itself and does
    // not send with its request.
    EXPECT_EQ(server().Address(), "http://" + host + "/#key=" + kKey);
    httplib::Client page("127.0.0.1", port);
    const httplib::Headers own = {{"Origin", "http://" + host}};
    // A trade without any response gives -1, which matches no expected status, so the case fails
    // instead of reading an absent result.
    const auto trade = [&](const std::string& body, const httplib::Headers& headers) {
        const auto res = page.Post(kSessionPath, headers, body, "application/json");
        return res ? res->status : -1;
    };
    const std::string right = R"({"key": ")" + kKey + R"("})";
    struct Case {
        const char* name;
        std::string body;
        httplib::Headers headers;
        int status;
    };
    // Refusals first: none of them uses the key up.
    const std::vector<Case> cases = {
        {"the token as a key", R"({"key": ")" + kToken + R"("})", own, 403},
        {"a wrong key", R"({"key": "cccc"})", own, 403},
        {"no key", R"({"code": 3})", own, 400},
        {"the key from another port's page", right, {{"Origin", "http://127.0.0.1:1"}}, 403},
        {"the key with no Origin", right, {}, 403},
        {"the key", right, own, 200},
        {"the key again", right, own, 403},
    };
    // The order of the cases matters. Five refusals come first, then the key is accepted, which
    // shows that none of them spent it, and the identical request after that gets 403 because the
    // key is now used.
    for (const Case& c : cases) EXPECT_EQ(trade(c.body, c.headers), c.status) << c.name;
    // The key opens no data, whatever header it comes in.
    for (const httplib::Headers& h : {httplib::Headers{{"X-Tarvek-Token", kKey}},
                                      httplib::Headers{{"Authorization", "Bearer " + kKey}}}) {
        // The key is tried in both headers that can carry a token; 401 shows it is treated as a
        // wrong token in either.
        const auto res = page.Get("/api/drivers", h);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 401);
    }
}

// This needs a key not yet spent, so it cannot share a test with the trades above.
TEST_F(Workbench, TheFirstTradeOfTheKeyGivesTheTokenAndTheOthersNothing) {
    const auto res = httplib::Client("127.0.0.1", port)
                         .Post(kSessionPath, {{"Origin", "http://" + host}}, R"({"key": ")" + kKey + R"("})",
                               "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    // The whole object is compared, so any further member in the answer would fail the test.
    EXPECT_EQ(nlohmann::json::parse(res->body), nlohmann::json({{"token", kToken}}));
    // Traded at once from several threads: one trade wins.
    KeyExchange key(kKey, kToken);
    // Eight threads may add to this at the same time, hence the atomic.
    std::atomic<int> won{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] {
            if (key.Trade(kKey)) ++won;
        });
    // The threads hold references to key and won, so they are joined before won is read and before
    // either goes out of scope.
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(won, 1);
}

TEST_F(Workbench, HostileRequestsAreRefusedAndChangeNothing) {
    const std::string before = ArchiveBytes();
    const std::string cookie = "tarvek_token_" + std::to_string(port) + "=" + kToken;
    // The current ETag lets the deletions below carry a valid If-Match, so that only the
    // credentials or the Origin can be the reason for refusing them.
    const std::string tag = Client().Get("/api/drivers/3")->get_header_value("ETag");
    const std::string plot = "/plot/reflex.svg?code=3&pmax=100&flm=30&align=B4";
    struct Case {
        const char* name;
        const char* method;
        std::string path;
        httplib::Headers headers;
        int status;
    };
    // The three statuses tell the checks apart: 401 for a missing or wrong token, 403 for a
    // foreign Host or Origin, 404 for a path that leads to nothing. The paths out of the server
    // get 404 without a token because a GET outside the data routes is a page request.
    const std::vector<Case> cases = {
        {"no token", "GET", "/api/drivers", {}, 401},
        {"a plot with no token", "GET", plot, {}, 401},
        {"a wrong token", "GET", "/api/drivers", {{"X-Tarvek-Token", std::string(64, 'b')}}, 401},
        // A browser sends a cookie to every port of the host: never a credential.
        {"the cookie alone", "GET", "/api/drivers/3", {{"Cookie", cookie}}, 401},
        {"a deletion with the cookie alone", "DELETE", "/api/drivers/3", {{"Cookie", cookie}, {"If-Match", tag}}, 401},
        {"an import with the cookie alone", "POST", "/api/import", {{"Cookie", cookie}}, 401},
        // The browser's history keeps an address: nor is its token one.
        {"the token in the address", "GET", "/api/drivers?token=" + kToken, {}, 401},
        {"a plot with the token in the address", "GET", plot + "&token=" + kToken, {}, 401},
        {"a rebound name", "GET", "/api/drivers", {{"X-Tarvek-Token", kToken}, {"Host", "evil.example:" + std::to_string(port)}}, 403},
        {"a page through a rebound name", "GET", "/", {{"Host", "evil.example:" + std::to_string(port)}}, 403},
        {"a deletion from another site", "DELETE", "/api/drivers/3", {{"X-Tarvek-Token", kToken}, {"Origin", "http://evil.example"}, {"If-Match", tag}}, 403},
        {"a change through a page's path", "POST", "/", {}, 401},
        {"a path out of the server", "GET", "/../../etc/passwd", {}, 404},
        {"a path out, encoded", "GET", "/static/..%2f..%2f..%2fetc%2fpasswd", {}, 404},
        {"a page that is no file of the program", "GET", "/static/../workbench_server.cpp", {}, 404},
    };
    for (const Case& c : cases) {
        // This client adds no token of its own; whatever credential a request has comes from its
        // row in the table.
        auto client = Client(false);
        httplib::Request req;
        req.method = c.method;
        req.path = c.path;
        req.headers = c.headers;
        // Were this body imported, it would rename driver 3 to GONE, and the comparison of the
        // archive after the loop would show it.
        if (req.method != "GET") req.body = "code,model\n3,GONE\n";
        const auto res = client.send(req);
        ASSERT_TRUE(res) << c.name;
        EXPECT_EQ(res->status, c.status) << c.name << ": " << res->body;
        // "root:" would come from a password file and "WOOFER" from the archive, so neither kind
        // of content may appear in a refusal.
        EXPECT_EQ(res->body.find("root:"), std::string::npos) << c.name;
        EXPECT_EQ(res->body.find("WOOFER"), std::string::npos) << c.name;
        // HTTP asks that a 401 name the scheme to use, here Bearer.
        if (c.status == 401) {
            EXPECT_EQ(res->get_header_value("WWW-Authenticate"), "Bearer") << c.name;
        }
    }
    EXPECT_EQ(ArchiveBytes(), before);
}

TEST_F(Workbench, ABodyBeyondTheLimitIsRefusedUnread) {
    const std::string before = ArchiveBytes();
    // One byte over the limit is the smallest body that must be refused for its size.
    const std::string huge(kMaxBodyBytes + 1, 'x');
    const auto res = Client().Post("/api/import", huge, "text/csv");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 413);
    EXPECT_EQ(ArchiveBytes(), before);
    // Ten bytes under the limit, the body is let through to the JSON reader, which finds only
    // spaces. The 400 instead of 413 shows that the size was not the objection.
    EXPECT_EQ(Client().Post("/api/closed", std::string(kMaxBodyBytes - 10, ' '), "application/json")->status, 400);
}

// A raw connection to the server.
int Connect(int port) {
    // The caller owns the returned descriptor and must close it.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // This is an EXPECT because the ASSERT macros return without a value and cannot be used in a
    // function that returns an int.
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    return fd;
}

TEST_F(Workbench, ASlowClientIsCutOffWhileOthersAreServed) {
    // The server is started again with a read time of 1 second, so that the test need not wait out
    // the usual one. The connection is made after that, since the old server's connections are
    // gone.
    Stop();
    Start(1);
    const int slow = Connect(port);
    // The text breaks off inside a header name, so the server can only wait for the rest, which is
    // not sent.
    const std::string part = "GET /api/drivers HTTP/1.1\r\nHost: " + host + "\r\nX-Tarv";
    ASSERT_EQ(::send(slow, part.data(), part.size(), 0), ssize_t(part.size()));
    // Meanwhile another client is answered at once.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Client().Get("/api/drivers")->status, 200);
    // Half a second is less than the slow client's read time of 1 second, so this answer cannot
    // have waited for that client to be cut off.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    // The slow one gets a refusal once its read time runs out, and its
    // connection ends at the latest when the idle keep-alive wait is over.
    std::string answer;
    // Each wait lasts at most 4 seconds. The loop ends on a timeout, on the server closing the
    // connection (0 bytes) or on an error (a negative count).
    for (pollfd p{slow, POLLIN, 0}; ::poll(&p, 1, 4000) == 1;) {
        char bytes[512];
        const ssize_t n = ::recv(slow, bytes, sizeof bytes, 0);
        if (n <= 0) break;
        answer.append(bytes, size_t(n));
    }
    // No particular refusal is demanded, only that the unfinished request brings neither a success
    // nor data.
    EXPECT_EQ(answer.find("200 OK"), std::string::npos) << answer;
    EXPECT_EQ(answer.find("WOOFER"), std::string::npos) << answer;
    // The bound adds the 1 second of read time, the keep-alive wait and 1 second of slack.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1 + kKeepAliveSeconds + 1)) << answer;
    ::close(slow);
}

TEST_F(Workbench, AFullTableGivesAnIncompleteConnectionsPlaceToANewOne) {
    // Connections that never finish their request take every place; the
    // next client is answered, and one of them (the oldest of the gate
    // thread that took the new one) has made room.
    std::vector<std::unique_ptr<RawClient>> idle;
    // The clients are kept in the vector so that all the places are still taken when the next one
    // arrives.
    for (int i = 0; i < kMaxConnections; ++i) {
        idle.push_back(std::make_unique<RawClient>(port));
        // The empty line that ends a head is left out, so these requests remain incomplete.
        ASSERT_TRUE(idle.back()->Send("GET /api/drivers HTTP/1.1\r\n"));
    }
    const auto res = Client().Get("/api/drivers");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    // This gives the closing of the dropped connection time to reach its client.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    int closed = 0;
    for (const auto& c : idle) {
        // The end of a connection shows only when it is read, so each client reads briefly before
        // it is asked whether it was closed.
        c->Read(std::chrono::milliseconds(1));
        closed += c->closed();
    }
    // Exactly one: none closed would mean the new client got no place from them, and more than one
    // that connections were dropped without need.
    EXPECT_EQ(closed, 1);
}

TEST_F(Workbench, AStopAnswersTheRequestsReceivedWholeAndDropsTheOthers) {
    // This builds the head alone, with the length of the body already declared, so that a test can
    // hold the body back.
    const auto import = [&](const std::string& body) {
        return RequestWithToken("POST", "/api/import", host,
                                "Content-Type: text/csv\r\nContent-Length: " + std::to_string(body.size()) + "\r\n");
    };
    // The two imports use different codes, so the archive tells afterwards which of them took
    // effect.
    const std::string whole_body = "code,model,FS\n40,WHOLE,30\n", late_body = "code,model,FS\n41,LATE,30\n";
    RawClient whole(port), late(port);
    ASSERT_TRUE(whole.Send(import(whole_body) + whole_body));
    ASSERT_TRUE(late.Send(import(late_body)));
    // Both requests must have reached the server before the stop begins, or the test would be
    // about refused connections instead.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The stop runs on a thread of its own because it may wait for the answer that this thread has
    // yet to read.
    std::thread stopping([this] { Stop(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The result is not checked, since the server may already have closed this connection.
    late.Send(late_body);
    const std::string answer = whole.Read(std::chrono::seconds(5), "\"done\"");
    const std::string refused = late.Read(std::chrono::seconds(5));
    stopping.join();
    // rfind with position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
    EXPECT_EQ(refused, "");
    EXPECT_NE(CommandOut({"show", "40", "--json"}).find("WHOLE"), std::string::npos);
    std::string out, err;
    // The late body was complete in the end, but only after the stop began, so its driver must not
    // be stored.
    EXPECT_NE(Command({"show", "41", "--json"}, out, err), 0) << out;
    // The server is gone: a new connection finds nobody.
    EXPECT_FALSE(RawClient(port).connected());
}

// No port is set in the first settings, which is what allows a server to move on to another one.
TEST_F(Workbench, TheDefaultPortTakenGoesToTheNextOneNeverShared) {
    ServerSettings s;
    s.archive = archive;
    s.token = kToken;
    WorkbenchServer first(s), second(s);
    std::string error;
    ASSERT_TRUE(first.Bind(error)) << error;
    ASSERT_TRUE(second.Bind(error)) << error;
    // Not an equality, because another program on the machine may already hold the default port.
    EXPECT_GE(first.port(), kDefaultPort);
    EXPECT_GT(second.port(), first.port());
    s.port = first.port();
    WorkbenchServer third(s);
    // A port asked for by number is not exchanged for the next one: binding fails, and the error
    // names the port.
    EXPECT_FALSE(third.Bind(error));
    EXPECT_NE(error.find(std::to_string(first.port())), std::string::npos) << error;
}

}  // namespace
}  // namespace tvk::workbench::test
