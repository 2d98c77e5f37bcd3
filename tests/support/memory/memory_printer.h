// In-memory printer for tests: the bytes of each job, and failures on demand.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/printer.h"

namespace tvk {

class MemoryPrinter : public Printer {
public:
    int Open() override {
        if (int e = Fault()) return e;
        jobs.emplace_back();
        open = true;
        return 0;
    }
    int Write(std::string_view bytes) override {
        if (int e = Fault()) return e;
        if (!open) jobs.emplace_back(), open = true;
        jobs.back().append(bytes);
        ++writes;
        return 0;
    }
    int Close() override {
        if (on_close) on_close();
        if (int e = Fault()) return e;
        open = false;
        return 0;
    }
    // The next `count` calls fail with `number` after `after` more calls succeed.
    void FailAfter(int after, int number, int count = 1) {
        fail_after = after;
        fail_number = number;
        fail_count = count;
    }
    // All bytes of every job.
    std::string All() const {
        std::string s;
        for (auto& j : jobs) s += j;
        return s;
    }

    std::vector<std::string> jobs;
    // Called as each job is closed (the moment a spooler is waited for).
    std::function<void()> on_close;
    bool open = false;
    int writes = 0;
    int failures = 0;

private:
    int Fault() {
        if (fail_count <= 0) return 0;
        if (fail_after > 0) { --fail_after; return 0; }
        --fail_count;
        ++failures;
        return fail_number;
    }
    int fail_after = 0, fail_number = 0, fail_count = 0;
};

}  // namespace tvk
