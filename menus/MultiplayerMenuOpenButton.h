#pragma once
// The title's Multiplayer button: the title slides away and the multiplayer menu opens.
#include "engine/Component.h"

class MultiplayerMenuOpenButton : public Component {
public:
    void OnPointerClick() override;
};
