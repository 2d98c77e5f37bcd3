/*
 * Keeps a list of answers by latest use and a map of iterators into it in step under one mutex,
 * with bytes_ as the sum of their costs. Find and Keep both go through Current first, which needs
 * the mutex held and drops everything when a newer generation appears.
 */
#include "workbench/answer_cache.h"

namespace tvk::workbench {

bool AnswerCache::Current(uint64_t generation) {
    if (generation < generation_) return false;
    if (generation > generation_) {
        order_.clear();
        by_key_.clear();
        bytes_ = 0;
        generation_ = generation;
    }
    return true;
}

std::shared_ptr<const std::string> AnswerCache::Find(const std::string& key, uint64_t generation) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (!Current(generation)) return nullptr;
    const auto at = by_key_.find(key);
    if (at == by_key_.end()) return nullptr;
    // splice moves the node itself, so the iterator in by_key_ stays valid.
    order_.splice(order_.begin(), order_, at->second);
    return at->second->answer;
}

void AnswerCache::Keep(const std::string& key, std::shared_ptr<const std::string> answer, uint64_t generation) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (!Current(generation)) return;
    Entry entry{key, std::move(answer)};
    const size_t cost = CostOf(entry);
    if (cost > most_bytes_ || by_key_.count(key)) return;
    // Ends with an empty list at the latest, as cost is within the budget: with 100 allowed and a
    // cost of 30, entries leave the back until at most 70 bytes remain.
    while (bytes_ + cost > most_bytes_) {
        bytes_ -= CostOf(order_.back());
        by_key_.erase(order_.back().key);
        order_.pop_back();
    }
    order_.push_front(std::move(entry));
    by_key_.emplace(key, order_.begin());
    bytes_ += cost;
}

size_t AnswerCache::bytes() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return bytes_;
}

size_t AnswerCache::size() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return order_.size();
}

}  // namespace tvk::workbench
