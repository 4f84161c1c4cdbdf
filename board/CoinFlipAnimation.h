#pragma once
// The coin that shows who opens an online match: it spins about X and lifts toward the viewer,
// landing on the face it started with for heads and on the other for tails, then reports.
#include "engine/Component.h"
#include "engine/Tween.h"

class CoinFlipAnimation : public Component {
public:
    float timePerFlip = 0.2f;    // seconds per half turn
    float delayAfterFlip = 1.5f; // seconds the landed coin is shown before it reports

    static constexpr int HalfTurnsHeads = 6; // whole turns: lands on its starting face
    static constexpr int HalfTurnsTails = 7;

    // Spins the coin from its resting pose; HasFlipped stays false until it has landed and
    // been shown for delayAfterFlip. A new flip cuts a running one short.
    void Flip(bool isHeads);
    [[nodiscard]] bool HasFlipped() const { return hasFlipped; }

private:
    Routine WaitForLanding(float seconds);

    bool hasFlipped = false;
    SequenceRef spin;
    RoutineId landing = 0;
};
