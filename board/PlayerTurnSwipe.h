#pragma once
// The banner that sweeps across the board when the turn changes, reading "Your Turn" or
// "Enemy Turn". When asked, it also holds the message queue for a moment so the opponent's
// moves do not start under it.
#include "engine/SingleInstance.h"
#include "engine/Tween.h"

#include <string>

class TextRenderer;
class Transform;

class PlayerTurnSwipe : public SingleInstance<PlayerTurnSwipe> {
public:
    // parts, in this object's own tree; a banner without them only freezes the queue
    Transform* TurnSwipe = nullptr;       // the banner, swept along its local X
    TextRenderer* TurnSwipeTXT = nullptr; // the text on it, on its own object

    static constexpr float StartX = 16.0f; // local X the banner sweeps from, and returns to
    static constexpr float EndX = -16.0f;
    static constexpr float SweepSeconds = 3.0f;
    static constexpr float TextShownAt = 0.3f; // seconds into the sweep
    static constexpr float TextHiddenAt = 1.6f;
    static constexpr float FreezeSeconds = 1.5f; // queue hold after "Enemy Turn"

    void Awake() override;

    void ShowTurnSwipe(const std::string& message, bool freezeQueue);

private:
    void Sweep(const std::string& message);

    SequenceRef sweep;
};
