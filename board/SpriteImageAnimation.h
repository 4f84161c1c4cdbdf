#pragma once
// A frame animation on its object's sprite: shimmer, shine, the sleep mark, the drop zone shine.
// A looping one restarts by itself each frame it is not playing, so showing the object is
// enough to start it.
#include "engine/Component.h"

#include <string>
#include <vector>

class SpriteRenderer;

class SpriteImageAnimation : public Component {
public:
    std::vector<std::string> sprites; // frames
    int initialSpriteIndex = 0;
    float animationSpeed = 0.1f; // seconds per frame
    bool loop = true;
    float secondsBetweenLoop = 0.0f;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    void Show(bool show);
    [[nodiscard]] bool playing() const { return isPlaying; }
    [[nodiscard]] SpriteRenderer* Target() const { return target; }

private:
    Routine AnimateSprite();
    void ShowFrame(size_t index);

    SpriteRenderer* target = nullptr; // found at creation
    bool isPlaying = false;
    RoutineId routine = 0;
};
