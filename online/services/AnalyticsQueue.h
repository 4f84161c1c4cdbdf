#pragma once
// Analytics events waiting for the backend: kept in order while it cannot be reached, at most
// Bound of them (the oldest go first beyond that), taken out in batches and put back at the
// front when a batch could not be delivered.
#include <cstddef>
#include <deque>
#include <nlohmann/json.hpp>
#include <vector>

class AnalyticsQueue {
public:
    explicit AnalyticsQueue(size_t bound = 500) : bound(bound) { }

    void Push(nlohmann::json event);
    // Up to max events from the front, removed from the queue.
    [[nodiscard]] std::vector<nlohmann::json> TakeBatch(size_t max);
    // A batch that failed goes back before newer events; beyond the bound the oldest go.
    void PutBack(std::vector<nlohmann::json> batch);

    [[nodiscard]] size_t Size() const { return events.size(); }
    [[nodiscard]] bool Empty() const { return events.empty(); }
    [[nodiscard]] size_t Bound() const { return bound; }
    [[nodiscard]] size_t Dropped() const { return dropped; } // events lost to the bound in this run
    [[nodiscard]] const std::deque<nlohmann::json>& Events() const { return events; }

private:
    void Trim();
    std::deque<nlohmann::json> events;
    size_t bound;
    size_t dropped = 0;
};
