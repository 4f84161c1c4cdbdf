#pragma once
// A drop zone of the player's battle row; its shine invites a hand card to be placed there.
#include "engine/Component.h"

class SpriteImageAnimation;

class PlayDropZoneSlot : public Component {
public:
    SpriteImageAnimation* Shine = nullptr;

    void ShowShine(bool show);
};
