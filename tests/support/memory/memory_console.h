// In-memory console backend for tests: counts beeps and presents.
#pragma once
#include "platform/console.h"

namespace tvk {

class MemoryConsoleBackend : public ConsoleBackend {
public:
    void Present(const ScreenModel&) override { ++presents; }
    void Beep() override { ++beeps; }
    int beeps = 0;
    int presents = 0;
};

}  // namespace tvk
