#pragma once
// The touch area of a map icon, two levels below it: a press selects the icon's opponent (not
// while the game is paused).
#include "engine/Component.h"
#include "engine/Ref.h"

class PlayerMapIconExtension;
class PlayerMapUIManager;

class PlayerMapIconInteract : public Component {
public:
    void Awake() override;
    void OnPointerDown() override;

private:
    Ref<PlayerMapIconExtension> icon;
    Ref<PlayerMapUIManager> map;
};
