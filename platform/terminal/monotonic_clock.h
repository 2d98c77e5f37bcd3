// Milliseconds of a clock that only goes forward, for the deadlines of the
// waits (a key, a printer, a record lock): a change of the wall clock never
// shortens or stretches them.
#pragma once
#include <time.h>

namespace tvk {

inline long long NowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace tvk
