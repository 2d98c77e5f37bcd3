// The server's log: a line a request, the query left out, a client's
// control characters unable to write lines of their own; silenced for the
// requests by --quiet, never for failures.
#include <regex>

#include "tests/workbench/raw_client.h"
#include "workbench/request_log.h"

namespace tvk::workbench::test {
namespace {

// Runs a second server over the fixture's archive with its log going to a string, so that a test
// can compare the whole text. Requests are sent one after another, each on its own connection, and
// the log is handed back only once the serving thread has ended.
class Logged : public Workbench {
protected:
    // The log of a server that answered `requests` (sent raw), then stopped.
    std::string LogOf(const std::vector<std::string>& requests, bool log_requests) {
        Stop();
        std::ostringstream log;
        ServerSettings s;
        s.archive = archive;
        // Port 0 lets the system pick a free port, so the number is known only after Bind.
        s.port = 0;
        s.token = kToken;
        s.log = &log;
        s.log_requests = log_requests;
        WorkbenchServer server(s);
        std::string error;
        EXPECT_TRUE(server.Bind(error)) << error;
        std::thread serving([&] { server.Run(); });
        const std::string bound = "127.0.0.1:" + std::to_string(server.port());
        for (std::string r : requests) {
            r = std::regex_replace(r, std::regex("HOST"), bound);
            RawClient c(server.port());
            c.Send(r);
            // The blank line ending the response's head is enough; the body is not waited for.
            c.Read(std::chrono::seconds(5), "\r\n\r\n");
        }
        server.Stop();
        // Joined before the string is read, as the serving thread writes to the same stream.
        serving.join();
        return log.str();
    }
};

TEST_F(Logged, EachRequestIsALineWithItsStatusBytesAndTimeWithoutItsQuery) {
    const std::string svg = "/plot/reflex.svg?code=3&pmax=100&flm=30&align=B4";
    // Taken from the fixture's own server, so it must come before LogOf, which stops that one. The
    // logged count is the body's size, without the head.
    const std::string plot_bytes = std::to_string(Client().Get(svg.c_str())->body.size());
    const std::string log = LogOf({RequestWithToken("GET", svg, "HOST"),
                                   "GET /api/drivers HTTP/1.1\r\nHost: HOST\r\n\r\n",
                                   RequestWithToken("GET", "/api/drivers%0Aforged%20line", "HOST"),
                                   "POST /api/import HTTP/1.1\r\nHost: HOST\r\nTransfer-Encoding: chunked\r\n\r\n"},
                                  true);
    const std::string figures = R"( [0-9]+ bytes [0-9]+\.[0-9] ms\n)";
    EXPECT_TRUE(std::regex_search(log, std::regex("tarvek serve: GET /plot/reflex.svg 200 " + plot_bytes +
                                                  R"( bytes [0-9]+\.[0-9] ms\n)")))
        << log;
    EXPECT_TRUE(std::regex_search(log, std::regex("tarvek serve: GET /api/drivers 401" + figures))) << log;
    EXPECT_TRUE(std::regex_search(log, std::regex("tarvek serve: GET /api/drivers%0Aforged%20line 404" + figures)))
        << log;
    // This request carries no token either, yet gets 400 and not 401: its chunked framing is
    // refused first.
    EXPECT_TRUE(std::regex_search(log, std::regex("tarvek serve: POST /api/import 400" + figures))) << log;
    EXPECT_EQ(log.find("code=3"), std::string::npos) << log;
    EXPECT_EQ(log.find("\nforged"), std::string::npos) << log;
}

TEST_F(Logged, QuietKeepsTheRequestsOutOfTheLog) {
    // Comparing with the empty string also shows that starting and stopping write nothing here.
    EXPECT_EQ(LogOf({RequestWithToken("GET", "/api/drivers", "HOST")}, false), "");
}

TEST(RequestLog, AFailureIsOneLineWithItsTextEvenWhenTheRequestsAreNotLogged) {
    std::ostringstream out;
    RequestLog log(&out, false);
    log.Request("GET", "/api/drivers", 200, 10, std::chrono::milliseconds(3));
    log.Failure("PUT", "/api/drivers/3", "the side file\nvanished");
    // The 200 request leaves no trace, and the newline within the failure's text has become a
    // space.
    EXPECT_EQ(out.str(), "tarvek serve: PUT /api/drivers/3 failed: the side file vanished\n");
}

}  // namespace
}  // namespace tvk::workbench::test
