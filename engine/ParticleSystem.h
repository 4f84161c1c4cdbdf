#pragma once
// A particle burst as state: which effect, when it was last played and how often.
#include "engine/Color.h"
#include "engine/Component.h"

#include <string>

class ParticleSystem : public Component {
public:
    std::string effect; // e.g. "sparkle", "dust"
    Color startColor = Color::white;
    float duration = 1.0f; // seconds one burst lasts
    int burstCount = 24;   // particles in one burst
    float spread = 1.0f;   // world units the particles travel
    int sortingOrder = 0;
    std::string sortingLayerName = "Default";

    void Play();
    void Stop() { stopped = true; }
    void Clear() { stopped = true; }
    [[nodiscard]] bool isPlaying() const;
    [[nodiscard]] int PlayCount() const { return plays; }
    [[nodiscard]] double LastPlayTime() const { return lastPlay; }
    // 0..1 through the current burst, or a negative value when none is running.
    [[nodiscard]] float Progress() const;

private:
    int plays = 0;
    double lastPlay = -1.0;
    bool stopped = true;
};
