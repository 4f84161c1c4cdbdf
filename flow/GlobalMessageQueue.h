#pragma once
// Paces the board: rules, the phase machine and input post messages here, and the queue runs one
// per rendered frame, high priority first, holding back while a synchronous animation or a timed
// freeze runs.
//
// Posting: append to PriorityQueue[HighPriority] (animations, card counts, destructions, freezes)
// or PriorityQueue[NormalPriority] (the phase machine's game messages).
#include "engine/Ref.h"
#include "engine/SingleInstance.h"
#include "flow/GlobalMessage.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>

class GlobalMessageQueue : public SingleInstance<GlobalMessageQueue> {
public:
    static constexpr int HighPriority = 0;
    static constexpr int NormalPriority = 1;

    std::array<std::deque<GlobalMessage>, 2> PriorityQueue;

    // No message waits in either queue; a message already taken does not count, even while
    // its animation or freeze is still running.
    [[nodiscard]] bool IsEmpty() const { return PriorityQueue[0].empty() && PriorityQueue[1].empty(); }
    // Empties both queues and lifts any hold. A freeze timer already running still fires later.
    void Clear();
    // Lifts the hold: the completion of synchronous work and the end of a timed freeze.
    void ResumeQueue();
    [[nodiscard]] bool IsFrozen() const { return freezeQueue; }
    [[nodiscard]] uint64_t Served() const { return served; } // messages taken so far

    // Told of every message as it is taken, before it runs: lets tools and tests watch the pacing.
    std::function<void(const GlobalMessage&)> MessageTaken;

    // Appends to a queue of the scene's instance; does nothing when there is none.
    static void Post(int priority, GlobalMessage message);

    // lifecycle
    void Awake() override;
    void Update() override;

private:
    void Serve(const GlobalMessage& message);
    // Runs the message; true when `done` will be called by the work it started.
    bool Execute(const GlobalMessage& message, const std::function<void()>& done);
    void ExecuteFreeze(const GlobalMessage& message);
    void ExecuteDestroy(const GlobalMessage& message);
    void ReleaseHeld(const char* reason);

    bool freezeQueue = false;
    uint64_t served = 0;
    uint64_t holdId = 0; // the synchronous message now holding the queue; 0 when none
    uint64_t lastHoldId = 0;
    Ref<GameObject> heldObject; // its card; when that is destroyed, the hold is released
    bool heldHasObject = false;
};
