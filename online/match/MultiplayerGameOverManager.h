#pragma once
// Stand-in for the online game-over screen until it lands.
#include "engine/SingleInstance.h"

class MultiplayerGameOverManager : public SingleInstance<MultiplayerGameOverManager> {
public:
    void Awake() override { ClaimInstance(); }
    void Enable(bool /*show*/) { }
};
