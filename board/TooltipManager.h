#pragma once
// The tooltip panel of the board's interface objects: decks and battle slots.
#include "board/TooltipBase.h"
#include "engine/SingleInstance.h"

class TooltipManager : public SingleInstance<TooltipManager, TooltipBase> {
public:
    void Awake() override
    {
        if (!ClaimInstance()) return;
        TooltipBase::Awake();
    }
};
