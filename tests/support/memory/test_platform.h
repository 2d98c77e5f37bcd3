// A whole platform in memory, for running a program under test.
#pragma once
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "tests/support/memory/memory_console.h"
#include "tests/support/memory/memory_graphics.h"
#include "tests/support/memory/memory_keyboard.h"
#include "tests/support/memory/memory_printer.h"
#include "tests/support/memory/memory_record_file.h"
#include "tests/support/memory/recorded_start.h"

namespace tvk {

class TestPlatform {
public:
    explicit TestPlatform(std::string_view keys = "") : keyboard(keys) {}

    MemoryConsoleBackend backend;
    Console console{backend};
    ScriptedKeyboard keyboard;
    MemoryGraphics graphics;
    MemoryPrinter printer;
    MemoryRecordFile archive;
    RecordedStart start;
    Platform platform{console, keyboard, graphics, printer, archive, start, Settings{}};

    // Screen rows as UTF-8 text (glyphs for every code) or as CP437 bytes.
    std::string Row(int row) const { return console.model().RowText(row); }
    std::string RowBytes(int row) const { return console.model().RowBytes(row); }
    uint8_t AttrAt(int row, int col) const { return console.model().At(row, col).attr; }
    std::string Screen() const {
        std::string s;
        for (int r = 1; r <= kRows; ++r) s += Row(r) + "\n";
        return s;
    }
    int Beeps() const { return backend.beeps; }
};

// Runs a program body on the test platform until it ends, hands over or runs
// out of keys.  Returns what happened: "end <status>", "handover <PROGRAM>",
// "handover failed <status>" or "keys exhausted".
template <typename F>
std::string RunUntilStop(F&& body) {
    try {
        int status = body();
        return "end " + std::to_string(status);
    } catch (const HandedOver& h) {
        return "handover " + h.program;
    } catch (const KeysExhausted&) {
        return "keys exhausted";
    } catch (const HandOverFailed& f) {
        return "handover failed " + std::to_string(f.status);
    }
}

}  // namespace tvk
