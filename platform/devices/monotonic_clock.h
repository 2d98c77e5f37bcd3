// Time on a clock that only goes forward, for the deadlines of the waits (a
// key, a printer, a record lock): a change of the wall clock never shortens
// or stretches them.
#pragma once
#include <chrono>

namespace tvk {

using SteadyClock = std::chrono::steady_clock;

// The moment `ms` milliseconds from now.  A deadline is compared with the
// clock at its full resolution, so a wait never ends before the time given.
inline SteadyClock::time_point DeadlineIn(long long ms) { return SteadyClock::now() + std::chrono::milliseconds(ms); }

// Whole milliseconds left until `deadline` (rounded up; 0 once passed).
inline long long MsUntil(SteadyClock::time_point deadline) {
    const auto left = deadline - SteadyClock::now();
    if (left <= SteadyClock::duration::zero()) return 0;
    return std::chrono::ceil<std::chrono::milliseconds>(left).count();
}

// Milliseconds since an arbitrary start, for measuring short spans.
inline long long NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now().time_since_epoch()).count();
}

}  // namespace tvk
