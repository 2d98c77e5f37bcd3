// What one keystroke in a field costs through the terminal backend: the
// bytes written to a pseudo-terminal and the time (a digit and Backspace in
// turn, and a key the field refuses with its beep), and the same for a
// whole framed screen.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "platform/curses/curses_session.h"
#include "programs/tvkarch/styles.h"
#include "programs/tvkreflx/styles.h"
#include "tests/support/memory/memory_graphics.h"
#include "tests/support/memory/memory_printer.h"
#include "tests/support/memory/memory_record_file.h"
#include "tests/support/memory/recorded_start.h"
#include "tests/support/pseudo_terminal.h"
#include "toolkit/field_editor.h"
#include "toolkit/screen_frame.h"

namespace tvk {
namespace {

// Types a digit, then Backspace, for ever (or, refusing, a letter the
// field does not take); drains the terminal between keys.
class EndlessKeys : public Keyboard {
public:
    explicit EndlessKeys(PseudoTerminal& pty, bool refused = false) : pty_(pty), refused_(refused) {}
    std::optional<Key> Poll() override { return Wait(); }
    Key Wait() override {
        bytes += pty_.Drain();
        ++keys;
        if (stop_after && keys > stop_after) throw StopRequested{0};
        if (refused_) return Char('x');
        return (keys & 1) ? Char('0' + int(keys % 10)) : Char(kBackspace);
    }
    size_t bytes = 0, keys = 0, stop_after = 0;

private:
    PseudoTerminal& pty_;
    bool refused_;
};

// The terminal backend and the console on a fresh pseudo-terminal.
struct PtyTerminal {
    PtyTerminal() { CursesSession::SelectUtf8Locale(); }
    ~PtyTerminal() { session.Restore(); }
    PseudoTerminal pty;
    CursesSession session{pty.out, pty.in, "xterm-256color"};
    Console console{session};
};

void BM_KeystrokeInField(benchmark::State& state, bool refused) {
    PtyTerminal term;
    if (!term.session.ok()) {
        state.SkipWithError("no terminal");
        return;
    }
    Console& console = term.console;
    PseudoTerminal& pty = term.pty;
    EndlessKeys keys(pty, refused);
    MemoryGraphics graphics;
    MemoryPrinter printer;
    MemoryRecordFile archive;
    RecordedStart start;
    Platform p{console, keys, graphics, printer, archive, start, Settings{}};
    ScreenFrame frame(console, kArchFrame);
    frame.title = " caricamento ";
    frame.DrawFrame();
    console.Present();
    pty.Drain();
    for (auto _ : state) {
        keys.stop_after = keys.keys + 1000;
        keys.bytes = 0;
        try {
            EditField(p, 10, 40, 6, kDecimal, " 12.5");
        } catch (const StopRequested&) {
        }
        state.counters["bytes_per_key"] = double(keys.bytes) / 1000.0;
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 1000);
}
BENCHMARK_CAPTURE(BM_KeystrokeInField, digit_and_backspace, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KeystrokeInField, refused_with_beep, true)->Unit(benchmark::kMillisecond);

void BM_FullFrameRedraw(benchmark::State& state) {
    PtyTerminal term;
    if (!term.session.ok()) {
        state.SkipWithError("no terminal");
        return;
    }
    Console& console = term.console;
    PseudoTerminal& pty = term.pty;
    ScreenFrame frame(console, kReflexFrame);
    size_t bytes = 0;
    int flip = 0;
    for (auto _ : state) {
        // Two different screens in turn, so every present changes every row.
        frame.title = (flip ^= 1) ? " menu principale " : " dati preliminari ";
        frame.DrawFrame();
        for (int r = 4; r <= 23; ++r) console.PrintAt(r, 2, std::string(77, flip ? 'x' : 'y'));
        console.Present();
        bytes = pty.Drain();
    }
    state.counters["bytes_per_screen"] = double(bytes);
}
BENCHMARK(BM_FullFrameRedraw)->Unit(benchmark::kMicrosecond);

void BM_FrameFromBlank(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        PtyTerminal term;
        ScreenFrame frame(term.console, kArchFrame);
        frame.title = " menu principale ";
        frame.DrawFrame();
        term.pty.Drain();
        term.console.Present();
        bytes = term.pty.Drain();
    }
    state.counters["bytes_first_frame"] = double(bytes);
}
BENCHMARK(BM_FrameFromBlank)->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace
}  // namespace tvk

BENCHMARK_MAIN();
