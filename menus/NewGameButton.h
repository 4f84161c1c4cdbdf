#pragma once
// The title's story button: the first time (or until the tutorial is won) Luna's opening talk
// and the tutorial; afterwards the campaign map behind the loading curtain. Not while paused.
#include "engine/Component.h"

class NewGameButton : public Component {
public:
    void OnClick();
};
