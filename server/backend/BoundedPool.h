#pragma once
// A few threads of their own with a short queue: work that would otherwise hold the request
// workers (password hashing) waits here, and past the queue's length it is refused at once.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace backend {

class BoundedPool {
public:
    BoundedPool(size_t threads, size_t maxWaiting);
    ~BoundedPool();
    // drops what still waits (unrun) and joins once the running jobs are done; later jobs are refused
    void Stop();
    BoundedPool(const BoundedPool&) = delete;
    BoundedPool& operator=(const BoundedPool&) = delete;

    // false (job dropped) when the queue is full
    bool TrySubmit(std::function<void()> job);

private:
    void Run();

    size_t maxWaiting;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::function<void()>> queue;
    bool stopping = false;
    std::vector<std::thread> threads;
};

} // namespace backend
