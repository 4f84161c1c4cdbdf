#pragma once
// The relay's bounds: one memory budget for the whole process, shared by every room's cache and
// every connection's outgoing queue, and the token buckets its rate limits count with.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>

class RelayMemory {
public:
    explicit RelayMemory(size_t budget) : budget(budget) { }

    // Takes bytes if the budget still has them.
    [[nodiscard]] bool TryTake(size_t bytes)
    {
        size_t now = used.load(std::memory_order_relaxed);
        do {
            if (now + bytes > budget) return false;
        } while (!used.compare_exchange_weak(now, now + bytes, std::memory_order_relaxed));
        return true;
    }
    void Take(size_t bytes) { used.fetch_add(bytes, std::memory_order_relaxed); }
    void Give(size_t bytes) { used.fetch_sub(bytes, std::memory_order_relaxed); }
    [[nodiscard]] bool Over() const { return used.load(std::memory_order_relaxed) > budget; }
    [[nodiscard]] size_t Used() const { return used.load(std::memory_order_relaxed); }
    [[nodiscard]] size_t Budget() const { return budget; }

private:
    const size_t budget;
    std::atomic<size_t> used{0};
};

// perSecond tokens a second up to burst; one per counted thing.
struct TokenBucket {
    double Tokens = -1; // below zero: not started, full at the first take
    double Last = 0;

    [[nodiscard]] bool Take(double now, double perSecond, double burst)
    {
        if (Tokens < 0) Tokens = burst;
        else Tokens = std::min(burst, Tokens + (now - Last) * perSecond);
        Last = now;
        if (Tokens < 1) return false;
        Tokens -= 1;
        return true;
    }
    [[nodiscard]] bool Full(double now, double perSecond, double burst) const
    {
        return Tokens < 0 || Tokens + (now - Last) * perSecond >= burst;
    }
};
