// The workers of the server behind the gate: at most a fixed number of
// requests at once, each on a connection of its own from the gate, with
// the accepting of a further one held back until a worker is free (the
// gate hands on no more than that many at once; it keeps the others).
#pragma once
#include <condition_variable>
#include <httplib.h>
#include <mutex>

namespace tvk::workbench {

class ConnectionLimit : public httplib::TaskQueue {
public:
    explicit ConnectionLimit(int max) : max_(max), pool_(size_t(max)) {}

    void enqueue(std::function<void()> fn) override {
        {
            std::unique_lock lock(mutex_);
            free_.wait(lock, [&] { return open_ < max_; });
            ++open_;
        }
        pool_.enqueue([this, fn = std::move(fn)] {
            fn();
            {
                std::lock_guard lock(mutex_);
                --open_;
            }
            free_.notify_one();
        });
    }
    // Waits for every connection under way to end.
    void shutdown() override { pool_.shutdown(); }

private:
    const int max_;
    std::mutex mutex_;
    std::condition_variable free_;
    int open_ = 0;
    httplib::ThreadPool pool_;
};

}  // namespace tvk::workbench
