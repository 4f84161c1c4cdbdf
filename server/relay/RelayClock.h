#pragma once
// The relay's clock: seconds since the process started, monotonic; the time every client keeps
// in step with.
#include <chrono>

class RelayClock {
public:
    [[nodiscard]] static double Now()
    {
        static const auto start = std::chrono::steady_clock::now();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};
