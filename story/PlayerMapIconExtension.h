#pragma once
// One opponent's icon on the campaign map: its portrait, the ring whose colour tells beaten,
// frontier or locked, its scale (the selected icon is larger) and an optional looping animation
// that marks the frontier.
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"
#include "rules/Characters.h"

#include <functional>

class PlayerMapIconExtension : public Component {
public:
    // fields, as the scene sets them
    Characters DefaultChar = Characters::None;
    Color DefaultColor = Color::white; // ring colour at creation
    Ref<GameObject> Char_Catrat, Char_Cuddles, Char_Luna, Char_Mittens, Char_Oscar, Char_Princess, Char_Snowball;
    Ref<SpriteRenderer> Circle_White;
    bool Playable = false; // unlocked; set by the map's progress display, never cleared
    // Makes the looping animation on first use (none: Start/StopAnimation do nothing).
    std::function<TweenRef(PlayerMapIconExtension&)> ButtonAnimation;

    void Awake() override;

    void UpdateCharacter(Characters c);
    void UpdateColor(Color c);
    void UpdateScale(float s);
    void StartAnimation();
    void StopAnimation();

    [[nodiscard]] Color RingColor() const;
    [[nodiscard]] bool Animating() const { return animation && animation->IsPlaying(); }

private:
    TweenRef animation;
};
