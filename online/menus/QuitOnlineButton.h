#pragma once
// The game-over screen's quit button; it waits while a rematch is asked for or agreed.
#include "engine/Component.h"

class QuitOnlineButton : public Component {
public:
    void OnPointerClick() override;
};
