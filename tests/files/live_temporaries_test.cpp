// The table of the temporaries being written, shared by every thread of a
// server: a slot is held by one writer at a time, and a full table says so.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/live_temporaries.h"

namespace tvk {
namespace {

// Writers on many threads note and forget their temporaries over and over;
// while a writer holds a slot, no other writer is given it.
TEST(LiveTemporaries, ASlotIsHeldByOneThreadAtATime) {
    constexpr int kThreads = 8;  // fewer than the slots: every claim gets one
    constexpr int kClaims = 20000;
    std::array<std::atomic<int>, kLiveTemporarySlots> holders{};
    std::atomic<int> held_twice{0}, refused{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([&, t] {
            const std::string path = "/nowhere/.drivers.csv." + std::to_string(100000000000 + t) + ".tmp";
            while (!go.load()) std::this_thread::yield();
            for (int i = 0; i < kClaims; ++i) {
                const int slot = RememberTemporary(path);
                if (slot < 0) {
                    ++refused;
                    continue;
                }
                if (holders[slot].fetch_add(1) != 0) ++held_twice;
                holders[slot].fetch_sub(1);
                ForgetTemporary(slot);
            }
        });
    go = true;
    for (std::thread& w : writers) w.join();
    EXPECT_EQ(held_twice.load(), 0);
    EXPECT_EQ(refused.load(), 0);
}

// A full table refuses the next temporary, and takes one again as soon as
// a slot is forgotten; a path too long for a slot is refused outright.
TEST(LiveTemporaries, AFullTableRefusesUntilASlotIsForgotten) {
    std::vector<int> slots;
    for (int i = 0; i < kLiveTemporarySlots; ++i) {
        slots.push_back(RememberTemporary("/nowhere/.a." + std::to_string(100000000000 + i) + ".tmp"));
        ASSERT_GE(slots.back(), 0) << i;
    }
    EXPECT_EQ(RememberTemporary("/nowhere/.b.000000000000.tmp"), -1);
    ForgetTemporary(slots[3]);
    EXPECT_EQ(RememberTemporary("/nowhere/.b.000000000000.tmp"), slots[3]);
    for (int slot : slots) ForgetTemporary(slot);
    EXPECT_EQ(RememberTemporary(std::string(5000, 'x')), -1);
}

}  // namespace
}  // namespace tvk
