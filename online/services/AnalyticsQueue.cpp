/*
 * Keeps events in a deque, newest at the back. Both ways in, Push and PutBack, end in Trim, so the
 * size is within the bound whenever they return.
 */
#include "online/services/AnalyticsQueue.h"

#include <algorithm>
#include <iterator>
#include <utility>

void AnalyticsQueue::Push(nlohmann::json event)
{
    events.push_back(std::move(event));
    Trim();
}

std::vector<nlohmann::json> AnalyticsQueue::TakeBatch(size_t max)
{
    const size_t n = std::min(max, events.size());
    std::vector<nlohmann::json> batch(std::make_move_iterator(events.begin()),
                                      std::make_move_iterator(events.begin() + static_cast<std::ptrdiff_t>(n)));
    events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(n));
    return batch;
}

void AnalyticsQueue::PutBack(std::vector<nlohmann::json> batch)
{
    events.insert(events.begin(), std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
    Trim();
}

void AnalyticsQueue::Trim()
{
    // With a bound of 500, a batch of 50 put back before 480 newer events loses its own 30 oldest.
    while (events.size() > bound) {
        events.pop_front();
        ++dropped;
    }
}
