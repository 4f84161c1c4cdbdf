#pragma once
// The map's battle button: a click starts the battle against the selected opponent (not while
// the game is paused).
#include "engine/Component.h"

class StartBattleButton : public Component {
public:
    void OnClick();
};
