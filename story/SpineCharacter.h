#pragma once
// Stand-in for a character figure until the story figures land.
#include "engine/Component.h"

class SpineCharacter : public Component {
public:
    void PlayDamageAnimation() { }
};
