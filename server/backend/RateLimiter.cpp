/*
 * Refills buckets lazily from the time passed at each call, under one mutex that the sweep relies
 * on too. With perMinute 30, a drained key regains one try per 2000 ms.
 */
#include "server/backend/RateLimiter.h"

#include <algorithm>

namespace backend {

RateLimiter::RateLimiter(int perMinute) : burst(std::max(1, perMinute)), perMs(burst / 60000.0) { }

bool RateLimiter::Allow(const std::string& key, int64_t nowMs)
{
    std::lock_guard lock(mutex);
    // a bucket that has filled up again is the same as none: forget those once a minute
    if (nowMs - lastSweepMs >= 60000) ForgetFullBuckets(nowMs);
    auto [it, added] = buckets.try_emplace(key, Bucket{burst, nowMs});
    Bucket& bucket = it->second;
    if (!added) {
        // A clock that steps back adds nothing. Fractions are kept: at 30 per minute, 1000 ms adds
        // 0.5, still too little for a try.
        bucket.Tries = std::min(burst, bucket.Tries + static_cast<double>(std::max<int64_t>(0, nowMs - bucket.LastMs)) * perMs);
        bucket.LastMs = nowMs;
    }
    if (bucket.Tries < 1.0) return false;
    bucket.Tries -= 1.0;
    return true;
}

void RateLimiter::ForgetFullBuckets(int64_t nowMs)
{
    lastSweepMs = nowMs;
    std::erase_if(buckets, [&](const auto& entry) {
        const Bucket& b = entry.second;
        return b.Tries + static_cast<double>(std::max<int64_t>(0, nowMs - b.LastMs)) * perMs >= burst;
    });
}

} // namespace backend
