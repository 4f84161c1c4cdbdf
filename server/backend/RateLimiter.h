#pragma once
// A token bucket per key (an account, an address): a burst of `perMinute` tries, then one more
// each 60/perMinute seconds. Safe to call from several threads at once.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace backend {

class RateLimiter {
public:
    explicit RateLimiter(int perMinute);

    // takes one try from the key's bucket; false when it is empty (nothing taken then)
    [[nodiscard]] bool Allow(const std::string& key, int64_t nowMs);

private:
    struct Bucket {
        double Tries = 0;
        int64_t LastMs = 0;
    };
    void ForgetFullBuckets(int64_t nowMs);

    double burst;
    double perMs;
    std::mutex mutex;
    std::unordered_map<std::string, Bucket> buckets;
    int64_t lastSweepMs = 0;
};

} // namespace backend
