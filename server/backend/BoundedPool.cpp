/*
 * Worker threads take jobs oldest first from one queue, guarded by the same mutex as the stop
 * flag; stopping is final.
 */
#include "server/backend/BoundedPool.h"

namespace backend {

BoundedPool::BoundedPool(size_t count, size_t waiting) : maxWaiting(waiting)
{
    threads.reserve(count);
    for (size_t i = 0; i < count; ++i) threads.emplace_back([this] { Run(); });
}

BoundedPool::~BoundedPool()
{
    Stop();
}

void BoundedPool::Stop()
{
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex);
        stopping = true;
        dropped.swap(queue);
    }
    changed.notify_all();
    // The destructor's call after an explicit Stop finds nothing joinable and returns.
    for (auto& t : threads)
        if (t.joinable()) t.join();
    // what the dropped jobs held goes here, outside the lock
    dropped.clear();
}

bool BoundedPool::TrySubmit(std::function<void()> job)
{
    {
        std::lock_guard lock(mutex);
        // Running jobs don't count: 2 threads with a limit of 8 hold at most 10 jobs; a limit of 0
        // refuses all.
        if (stopping || queue.size() >= maxWaiting) return false;
        queue.push_back(std::move(job));
    }
    changed.notify_one();
    return true;
}

void BoundedPool::Run()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return stopping || !queue.empty(); });
            if (stopping) return;
            job = std::move(queue.front());
            queue.pop_front();
        }
        // Runs unlocked so others can submit meanwhile; an exception escaping the job would
        // terminate the process.
        job();
    }
}

} // namespace backend
