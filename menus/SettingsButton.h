#pragma once
// The corner button that opens the settings panel (refused while another panel pauses the game).
#include "engine/Component.h"

class SettingsButton : public Component {
public:
    void OnPointerClick() override;
};
