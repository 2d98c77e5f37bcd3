// Cost of the graph of a closed-box design: drawing it (open, two curves,
// capture) and putting it on the terminal in each way the terminal can show
// it.  The whole path should stay well under 50 ms of processor time.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/closed_box_graph.h"
#include "platform/pictures/braille_render.h"
#include "platform/devices/device_factory.h"
#include "platform/devices/terminal_session.h"

namespace tvk {
namespace {

void BM_DrawGraph(benchmark::State& state) {
    TestPlatform t;
    PictureStore store;
    ResponsePlot plot(t.platform, store);
    for (auto _ : state) {
        DrawClosedBoxGraph(plot);
        t.graphics.kept.clear();
        benchmark::DoNotOptimize(store.bytes.data());
    }
}
BENCHMARK(BM_DrawGraph);

void BM_RenderBraille(benchmark::State& state) {
    const Picture& pic = DrawnClosedBoxGraph();
    for (auto _ : state) benchmark::DoNotOptimize(RenderBraille(pic, int(state.range(0)), int(state.range(1))));
}
BENCHMARK(BM_RenderBraille)->Args({80, 25})->Args({200, 60});

class NullSession : public TerminalSession {
public:
    int Lines() const override { return 50; }
    int Columns() const override { return 160; }
    void CellPixels(int& w, int& h) const override { w = 10, h = 20; }
    void WriteRaw(std::string_view bytes) override { benchmark::DoNotOptimize(bytes.data()); }
    void SetPictureMode(std::function<void()>) override {}
};

// Showing the picture through the graphics device: braille, or sixel and
// kitty images where chafa is built in (without it they fall back to braille).
void BM_ShowOnTerminal(benchmark::State& state, const char* kind) {
    NullSession session;
    Settings settings;
    settings.graphics = kind;
    auto graphics = MakeTerminalGraphics(session, settings, "/nonexistent-folder/BENCH.PNG");
    const Picture& pic = DrawnClosedBoxGraph();
    graphics->Enter();
    for (auto _ : state) graphics->Show(pic);
    graphics->Leave();
}
BENCHMARK_CAPTURE(BM_ShowOnTerminal, symbols, "symbols");
BENCHMARK_CAPTURE(BM_ShowOnTerminal, sixel, "sixel");
BENCHMARK_CAPTURE(BM_ShowOnTerminal, kitty, "kitty");

}  // namespace
}  // namespace tvk

BENCHMARK_MAIN();
