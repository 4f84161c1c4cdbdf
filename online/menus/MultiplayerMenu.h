#pragma once
// Stand-in for the online menu until it lands: its stage arrows change nothing yet.
#include "engine/SingleInstance.h"

class MultiplayerMenu : public SingleInstance<MultiplayerMenu> {
public:
    void Awake() override { ClaimInstance(); }
    void StageLeftButton() { }
    void StageRightButton() { }
};
