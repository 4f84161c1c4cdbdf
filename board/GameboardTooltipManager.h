#pragma once
// The tooltip panel of the cards on the board.
#include "board/TooltipBase.h"
#include "engine/SingleInstance.h"

class GameboardTooltipManager : public SingleInstance<GameboardTooltipManager, TooltipBase> {
public:
    void Awake() override
    {
        if (!ClaimInstance()) return;
        TooltipBase::Awake();
    }
};
