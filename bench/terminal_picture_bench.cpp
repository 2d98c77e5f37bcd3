// The closed-box graph put on the terminal as a sixel or kitty image, at
// window sizes from 80x25 to 240x75 cells of 10x20 pixels: processor time
// and bytes sent for showing it, and again for drawing it anew after a
// resize to the same size (a redraw).  The counters "bytes" and
// "redraw_bytes" are what the terminal receives.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/closed_box_graph.h"
#include "platform/devices/device_factory.h"
#include "platform/devices/terminal_session.h"

namespace tvk {
namespace {

// A window of the given size that counts what it is sent.
class CountingSession : public TerminalSession {
public:
    CountingSession(int cols, int rows) : cols_(cols), rows_(rows) {}
    int Lines() const override { return rows_; }
    int Columns() const override { return cols_; }
    void CellPixels(int& w, int& h) const override { w = 10, h = 20; }
    void WriteRaw(std::string_view bytes) override { sent += bytes.size(); }
    void SetPictureMode(std::function<void()> r) override { redraw = std::move(r); }
    size_t sent = 0;
    std::function<void()> redraw;

private:
    int cols_, rows_;
};

void BM_ShowGraph(benchmark::State& state, const char* kind) {
    CountingSession session(int(state.range(0)), int(state.range(1)));
    Settings settings;
    settings.graphics = kind;
    auto graphics = MakeTerminalGraphics(session, settings, "/nonexistent-folder/BENCH.PNG");
    const Picture& pic = DrawnClosedBoxGraph();
    graphics->Enter();
    size_t shown = 0;
    for (auto _ : state) {
        session.sent = 0;
        graphics->Show(pic);
        shown = session.sent;
    }
    session.sent = 0;
    session.redraw();
    state.counters["bytes"] = double(shown);
    state.counters["redraw_bytes"] = double(session.sent);
    graphics->Leave();
}

void BM_RedrawGraph(benchmark::State& state, const char* kind) {
    CountingSession session(int(state.range(0)), int(state.range(1)));
    Settings settings;
    settings.graphics = kind;
    auto graphics = MakeTerminalGraphics(session, settings, "/nonexistent-folder/BENCH.PNG");
    graphics->Enter();
    graphics->Show(DrawnClosedBoxGraph());
    for (auto _ : state) session.redraw();
    graphics->Leave();
}

#define SIZES ->Args({80, 25})->Args({160, 50})->Args({240, 75})->Unit(benchmark::kMillisecond)
BENCHMARK_CAPTURE(BM_ShowGraph, sixel, "sixel") SIZES;
BENCHMARK_CAPTURE(BM_ShowGraph, kitty, "kitty") SIZES;
BENCHMARK_CAPTURE(BM_RedrawGraph, sixel, "sixel") SIZES;
BENCHMARK_CAPTURE(BM_RedrawGraph, kitty, "kitty") SIZES;

}  // namespace
}  // namespace tvk

BENCHMARK_MAIN();
