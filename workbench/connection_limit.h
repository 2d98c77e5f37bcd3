// At most a fixed number of connections served at once: the server's
// workers, with the accepting of a further connection held back until one
// of them is free (meanwhile new ones wait in the kernel's queue, not in
// the server's memory).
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
