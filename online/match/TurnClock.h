#pragma once
// One side's clock for the turn it holds: a budget of seconds that runs down only while that side
// can act (its phase, the board settled, no decision of it pending), so a move's animations and
// the wait for the queue cost the player nothing. Each device judges its own player's clock; the
// opponent's, run the same way, only drives the display and tells when to start waiting.
#include <algorithm>
#include <cmath>

class TurnClock {
public:
    // A new turn of `seconds`; the clock starts full.
    void Start(double seconds)
    {
        budget = seconds;
        used = 0.0;
        running = true;
    }
    // The turn is over: the clock no longer runs and tells nothing.
    void Stop() { running = false; }
    // dt seconds passed; they count only while the side could act.
    void Tick(double dt, bool canAct)
    {
        if (running && canAct && dt > 0.0) used = std::min(budget, used + dt);
    }
    [[nodiscard]] bool Running() const { return running; }
    [[nodiscard]] double Remaining() const { return running ? std::max(0.0, budget - used) : 0.0; }
    [[nodiscard]] int WholeSecondsLeft() const { return static_cast<int>(std::floor(Remaining())); }
    [[nodiscard]] bool Expired() const { return running && used >= budget; }

private:
    double budget = 0.0;
    double used = 0.0;
    bool running = false;
};
