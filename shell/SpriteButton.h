#pragma once
// A sprite that lights up while the pointer is over it (not while the game is paused).
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/SpriteRenderer.h"

class SpriteButton : public Component {
public:
    Color highlightColor = Color::RGB(255, 236, 190);

    void Awake() override;
    void OnMouseEnter() override;
    void OnMouseExit() override;

private:
    Ref<SpriteRenderer> spriteRenderer; // taken at creation
    Color originalColor = Color::white; // its colour at creation
};
