#pragma once
// Resumable routines on C++20 coroutines. A routine runs up to its first wait as soon as it is
// started, then resumes once per frame after every Update when its wait is over:
//
//   Routine Blink() { for (;;) { Show(); co_await WaitForSeconds{0.5f}; Hide(); co_await NextFrame(); } }
//   StartCoroutine(Blink());
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

using RoutineId = uint64_t;

struct RoutineWait {
    enum class Kind { None, Frames, Seconds, Realtime, Until, Child };
    Kind kind = Kind::None;
    int64_t frame = 0;               // resume at or after this frame count
    double until = 0.0;              // resume at or after this time, seconds
    std::function<bool()> condition; // resume once true
    RoutineId child = 0;             // resume once this routine has ended
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() { }
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) { }
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) { }
    Routine& operator=(Routine&& o) noexcept
    {
        if (this != &o) {
            Reset();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    [[nodiscard]] Handle Release() { return std::exchange(handle, {}); }
    [[nodiscard]] bool Valid() const { return static_cast<bool>(handle); }

    // Awaiting a routine inside another runs it as a child of the same owner.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept { }

private:
    void Reset()
    {
        if (handle) handle.destroy();
        handle = {};
    }
    Handle handle;
};

// Waits: each is awaited with co_await inside a Routine.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept { }
};
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept { }
};
struct WaitFrames {
    int frames;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept { }
};
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition && condition(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept { }
};
[[nodiscard]] inline WaitFrames NextFrame()
{
    return WaitFrames{1};
}
