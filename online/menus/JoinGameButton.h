#pragma once
// The multiplayer menu's join button: the join-by-code panel opens once the relay is ready.
#include "engine/Component.h"

class JoinGameButton : public Component {
public:
    void OnPointerClick() override;
};
