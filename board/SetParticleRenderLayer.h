#pragma once
// Moves its object's particle system onto the card effects' sorting layer on the first frame.
#include "engine/Component.h"

class SetParticleRenderLayer : public Component {
public:
    static constexpr const char* LayerName = "CardFX";
    void Start() override;
};
