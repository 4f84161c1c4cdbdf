#pragma once
// The online menu's stage arrow to the left: a click picks the previous stage (not while paused).
#include "engine/Component.h"

class StageSelect_Left : public Component {
public:
    void OnClick();
};
