#pragma once
// The relay's event loops: one io_context and one thread each. A connection lives on one loop
// at a time, and both members of a room are brought onto the room's loop, so a move from one
// to the other never wakes a second thread.
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

class RelayLoops {
public:
    explicit RelayLoops(int count)
    {
        for (int i = 0; i < std::max(1, count); ++i) {
            auto loop = std::make_unique<Loop>();
            loop->work.emplace(loop->io.get_executor());
            loops.push_back(std::move(loop));
        }
    }
    [[nodiscard]] boost::asio::io_context& operator[](size_t i) { return loops[i]->io; }
    [[nodiscard]] size_t Size() const { return loops.size(); }
    // where the next connection goes: round robin
    [[nodiscard]] size_t Next() { return next.fetch_add(1, std::memory_order_relaxed) % loops.size(); }

    // Runs every loop, the first on the calling thread; returns once all have stopped.
    void Run()
    {
        std::vector<std::thread> threads;
        for (size_t i = 1; i < loops.size(); ++i) threads.emplace_back([this, i] { loops[i]->io.run(); });
        loops[0]->io.run();
        for (auto& t : threads) t.join();
    }
    void Stop()
    {
        for (auto& l : loops) {
            l->work.reset();
            l->io.stop();
        }
    }

private:
    struct Loop {
        boost::asio::io_context io{1};
        std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> work;
    };
    std::vector<std::unique_ptr<Loop>> loops;
    std::atomic<size_t> next{0};
};
