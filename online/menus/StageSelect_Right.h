#pragma once
// The online menu's stage arrow to the right: a click picks the next stage (not while paused).
#include "engine/Component.h"

class StageSelect_Right : public Component {
public:
    void OnClick();
};
