// The finished answers of the designs (a JSON body, a graph, curves, a
// saved design) kept by what was asked, so that a page asking again, as
// its graph does at every change and every return, is answered without
// drawing anew.  The answers of one copy of the archive alone are kept:
// an answer asked with a newer copy empties the cache, so that no answer
// outlives the driver it was made for.  Bounded by the bytes it holds;
// the answer asked for least lately goes first.  Safe under threads.
#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace tvk::workbench {

// The bytes the cache of a server holds at most.
constexpr size_t kAnswerCacheBytes = size_t(32) << 20;

class AnswerCache {
public:
    explicit AnswerCache(size_t most_bytes = kAnswerCacheBytes) : most_bytes_(most_bytes) {}

    // The answer kept for `key`, made from the archive's copy `generation`,
    // or none.
    std::shared_ptr<const std::string> Find(const std::string& key, uint64_t generation);

    // Keeps `answer` for `key`, unless a newer copy has been seen since or
    // it is larger than the whole budget.
    void Keep(const std::string& key, std::shared_ptr<const std::string> answer, uint64_t generation);

    size_t bytes() const;
    size_t size() const;

private:
    struct Entry {
        std::string key;
        std::shared_ptr<const std::string> answer;
    };
    // Empties the cache for a newer copy; false for an older one.
    bool Current(uint64_t generation);
    static size_t CostOf(const Entry& e) { return e.key.size() + e.answer->size(); }

    const size_t most_bytes_;
    mutable std::mutex mutex_;
    uint64_t generation_ = 0;
    size_t bytes_ = 0;
    std::list<Entry> order_;  // the latest asked first
    std::unordered_map<std::string, std::list<Entry>::iterator> by_key_;
};

}  // namespace tvk::workbench
