// The workbench under load on this machine: N clients (50 unless told)
// posting designs of every box, with their analyses, as fast as they
// are answered, for a bounded time (10 s unless told), over loopback only.
// Prints what one design of each kind costs alone, then the throughput
// (in all and a route), the latency percentiles and the errors under load,
// and the clients that were never answered.
//
//   workbench_load_bench [CLIENTS [SECONDS [ONLY]]]  at most 200 clients, 60 s;
//   ONLY: the designs whose address or body holds it, then the floor: a
//   minimal server of the same library giving the same bytes; "each": every
//   route in turn, each beside its floor, with the ratio of the two
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <httplib.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "archive/samples/sample_drivers.h"
#include "workbench/workbench_server.h"

namespace {

using Clock = std::chrono::steady_clock;

// The designs the clients send in turn, one of each kind and sizing, half
// of them with XLIN (the excursion-limited power and maximum SPL).
const char* const kDesigns[][2] = {
    {"/api/closed", R"({"code": 3, "pmax": 100, "flm": 30, "vb": 40})"},
    {"/api/reflex", R"({"code": 3, "pmax": 100, "flm": 30, "align": "B4", "xlin": 6})"},
    {"/api/closed", R"({"code": 2, "pmax": 60, "flm": 35, "fc": 55, "xlin": 4.5})"},
    {"/api/reflex", R"({"code": 4, "pmax": 150, "flm": 25, "vb": 90, "fb": 28, "ql": 7})"},
    // A page's graph, asked for by its address alone: of each box, one
    // through a signal chain.
    {"/plot/reflex.svg?code=3&pmax=100&flm=30&align=B4", nullptr},
    {"/plot/closed.svg?code=3&pmax=100&flm=30&vb=40&highpass=butterworth:2:25&peq=60:2:-3", nullptr},
    {"/plot/bandpass.svg?code=3&pmax=100&flm=30&gain=3&dt=80", nullptr},
    {"/plot/radiator.svg?code=3&pmax=100&flm=30&align=B4&sp=300&mmp=50&cmp=0.5", nullptr},
    // The archive's list, as the pages load it.
    {"/api/drivers", nullptr},
};

// The routes of "each", by the text that picks their designs.
const char* const kEachRoute[] = {"/api/drivers",      "/api/closed",       "/api/reflex",        "/plot/reflex.svg",
                                  "/plot/closed.svg", "/plot/bandpass.svg", "/plot/radiator.svg"};

// A design posted, or a graph fetched when it has no body.
httplib::Result Ask(httplib::Client& c, const char* const (&design)[2]) {
    return design[1] ? c.Post(design[0], design[1], "application/json") : c.Get(design[0]);
}

// What each design costs alone: one client, `count` requests of it in a
// row; the mean in milliseconds.
void PrintSingleCosts(int port, const std::string& token, int count) {
    httplib::Client c("127.0.0.1", port);
    c.set_keep_alive(true);
    c.set_tcp_nodelay(true);
    c.set_default_headers({{"X-Tarvek-Token", token}});
    for (const auto& design : kDesigns) {
        const auto start = Clock::now();
        for (int i = 0; i < count; ++i) (void)Ask(c, design);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / count;
        std::printf("alone: %-12s %-72s %.2f ms\n", design[0], design[1] ? design[1] : "", ms);
    }
}

struct LoadFigures {
    bool ok = false;
    double per_second = 0, median_ms = 0, p99_ms = 0;
};

struct ClientRecord {
    std::vector<double> latencies_ms;
    long errors = 0;
    std::map<std::string, long> answered;  // a route's answers
    double first_answer_ms = -1;            // from the start of the load
};

}  // namespace

// The designs whose address holds `only` (all for "").
std::vector<const char* const*> Chosen(const std::string& only) {
    std::vector<const char* const*> chosen;
    for (const auto& design : kDesigns)
        if (std::string(design[0]).find(only) != std::string::npos || (design[1] && std::string(design[1]).find(only) != std::string::npos))
            chosen.push_back(design);
    return chosen;
}

// `clients` clients asking for `designs` in turn for `seconds`; prints the
// throughput, the latencies and the errors under `title`.
LoadFigures Load(const char* title, int port, const std::string& token, int clients, int seconds,
                 const std::vector<const char* const*>& designs) {
    std::vector<ClientRecord> records(static_cast<size_t>(clients));
    std::atomic<bool> go{false};
    const auto started = Clock::now();
    const auto end = started + std::chrono::seconds(seconds);
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
        threads.emplace_back([&, i] {
            httplib::Client c("127.0.0.1", port);
            c.set_keep_alive(true);
            c.set_tcp_nodelay(true);
            c.set_default_headers({{"X-Tarvek-Token", token}});
            ClientRecord& r = records[size_t(i)];
            while (!go) std::this_thread::yield();
            for (size_t n = size_t(i); Clock::now() < end; ++n) {
                const char* const* design = designs[n % designs.size()];
                const auto start = Clock::now();
                const auto res = design[1] ? c.Post(design[0], design[1], "application/json") : c.Get(design[0]);
                r.latencies_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                if (res && res->status == 200) {
                    ++r.answered[design[0]];
                    if (r.first_answer_ms < 0)
                        r.first_answer_ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
                }
                if (!res || res->status != 200) {
                    ++r.errors;
                    std::fprintf(stderr, "error: %s\n",
                                 res ? std::to_string(res->status).c_str() : httplib::to_string(res.error()).c_str());
                }
            }
        });
    }
    go = true;
    for (auto& t : threads) t.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();

    std::vector<double> all;
    long errors = 0, unanswered = 0;
    double first_answer_ms = 0;
    std::map<std::string, long> routes;
    for (const auto& r : records) {
        all.insert(all.end(), r.latencies_ms.begin(), r.latencies_ms.end());
        errors += r.errors;
        unanswered += r.answered.empty();
        first_answer_ms = std::max(first_answer_ms, r.first_answer_ms);
        for (const auto& [route, count] : r.answered) routes[route] += count;
    }
    std::sort(all.begin(), all.end());
    const auto percentile = [&](double p) { return all.empty() ? 0.0 : all[size_t(p * double(all.size() - 1))]; };
    std::printf("%s: %d clients, %.1f s: %zu answers, %.0f a second\n", title, clients, elapsed, all.size(),
                double(all.size()) / elapsed);
    for (const auto& [route, count] : routes) std::printf("  %-12s %.0f a second\n", route.c_str(), double(count) / elapsed);
    std::printf("latency: median %.2f ms, 99th percentile %.2f ms, longest %.2f ms\n", percentile(0.5),
                percentile(0.99), all.empty() ? 0.0 : all.back());
    std::printf("errors: %ld; clients never answered: %ld of %d; the last first answer after %.0f ms\n", errors,
                unanswered, clients, first_answer_ms);
    return {errors == 0, double(all.size()) / elapsed, percentile(0.5), percentile(0.99)};
}

// The floor: a minimal server of the same library, on a pool of as many
// workers as the workbench's, answering each address with the bytes the
// workbench gave for it.
LoadFigures LoadFloor(int port, const std::string& token, int clients, int seconds,
               const std::vector<const char* const*>& designs) {
    std::map<std::string, std::string> bodies;
    {
        httplib::Client c("127.0.0.1", port);
        c.set_default_headers({{"X-Tarvek-Token", token}});
        for (const char* const* d : designs) {
            const auto res = d[1] ? c.Post(d[0], d[1], "application/json") : c.Get(d[0]);
            bodies[std::string(d[0]) + (d[1] ? d[1] : "")] = res ? res->body : "";
        }
    }
    httplib::Server floor;
    floor.new_task_queue = [] { return new httplib::ThreadPool(tvk::workbench::kWorkers); };
    floor.set_tcp_nodelay(true);
    floor.set_keep_alive_max_count(1000000);  // as the gate keeps its own
    const auto answer = [&](const httplib::Request& req, httplib::Response& res) {
        const auto found = bodies.find(req.target + req.body);
        res.set_content(found == bodies.end() ? std::string() : found->second, "application/json");
    };
    floor.Get(".*", answer);
    floor.Post(".*", answer);
    const int floor_port = floor.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { floor.listen_after_bind(); });
    while (!floor.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const LoadFigures figures = Load("floor", floor_port, token, clients, seconds, designs);
    floor.stop();
    serving.join();
    return figures;
}

// Each route in turn beside its floor; the ratio of the floor's answers a
// second to the workbench's.
bool LoadEach(int port, const std::string& token, int clients, int seconds) {
    bool ok = true;
    std::string summary;
    for (const char* route : kEachRoute) {
        const std::vector<const char* const*> designs = Chosen(route);
        const LoadFigures bench = Load(route, port, token, clients, seconds, designs);
        const LoadFigures floor = LoadFloor(port, token, clients, seconds, designs);
        ok = ok && bench.ok && floor.ok;
        char line[256];
        std::snprintf(line, sizeof line, "%-18s %8.0f/s p50 %6.2f p99 %6.2f ms | floor %8.0f/s p50 %5.2f p99 %5.2f ms | %.1fx\n",
                      route, bench.per_second, bench.median_ms, bench.p99_ms, floor.per_second, floor.median_ms,
                      floor.p99_ms, bench.per_second > 0 ? floor.per_second / bench.per_second : 0.0);
        summary += line;
    }
    std::printf("\n%s", summary.c_str());
    return ok;
}

int main(int argc, char** argv) {
    const int clients = std::clamp(argc > 1 ? std::atoi(argv[1]) : 50, 1, 200);
    const int seconds = std::clamp(argc > 2 ? std::atoi(argv[2]) : 10, 1, 60);
    // Only the designs whose address or body holds this text ("plot",
    // "reflex", ...), and the floor of the library for the same answers.
    const std::string only = argc > 3 ? argv[3] : "";
    const bool each = only == "each";
    const std::vector<const char* const*> designs = Chosen(each ? "" : only);
    if (designs.empty()) {
        std::fprintf(stderr, "no design of the benchmark's holds \"%s\"\n", only.c_str());
        return 2;
    }

    const auto folder = std::filesystem::temp_directory_path() / ("tarvek-load-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string archive = (folder / "ALTOP").string();
    if (const tvk::Result<void> written = tvk::WriteSampleArchive(archive, 5); !written) {
        std::fprintf(stderr, "%s\n", written.why().text.c_str());
        return 1;
    }
    tvk::workbench::ServerSettings settings;
    settings.archive = archive;
    settings.port = 0;  // loopback, any free port
    tvk::workbench::WorkbenchServer server(settings);
    std::string error;
    if (!server.Bind(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::thread serving([&] { server.Run(); });
    PrintSingleCosts(server.port(), server.token(), 100);
    bool ok = true;
    if (each) {
        ok = LoadEach(server.port(), server.token(), clients, seconds);
    } else {
        ok = Load("workbench", server.port(), server.token(), clients, seconds, designs).ok;
        if (!only.empty()) ok = LoadFloor(server.port(), server.token(), clients, seconds, designs).ok && ok;
    }
    server.Stop();
    serving.join();
    std::filesystem::remove_all(folder);
    return ok ? 0 : 1;
}
