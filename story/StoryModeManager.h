#pragma once
// Stand-in for the campaign flow until it lands: a battle's end changes no progress yet, and
// instead of the map the result panel shows the outcome with its way back.
#include "engine/SingleInstance.h"

class StoryModeManager : public SingleInstance<StoryModeManager> {
public:
    void Awake() override { ClaimInstance(); }
    void StoryMode_Win();
    void StoryMode_Lose();
};
