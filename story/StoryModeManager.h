#pragma once
// Stand-in for the campaign flow until it lands. The title's story button starts the story:
// the first time the tutorial against Lieutenant_Luna, later a battle against the frontier
// opponent (there is no map yet). A battle's end changes no progress yet, and instead of the
// map the result panel shows the outcome with its way back to the title.
#include <cstdint>

#include "engine/SingleInstance.h"

class StoryModeManager : public SingleInstance<StoryModeManager> {
public:
    void Awake() override { ClaimInstance(); }
    void NewGameButton(); // the title's story button (ignored while paused)
    void StoryMode_Begin();
    void LoadBoard();
    void StoryMode_Win();
    void StoryMode_Lose();
    // The campaign level of the frontier opponent, as the analytics events report it; -1 for none.
    [[nodiscard]] static int32_t StoryModeLevelId();
};
