#pragma once
// Stand-in for the coin until the coin flip lands.
#include "engine/Component.h"

class CoinFlipAnimation : public Component {
public:
    float timePerFlip = 0.2f;      // seconds per half turn
    float delayAfterFlip = 1.5f;   // seconds the landed coin is shown before it reports
    void Flip(bool /*isHeads*/) { hasFlipped = true; }
    [[nodiscard]] bool HasFlipped() const { return hasFlipped; }

private:
    bool hasFlipped = false;
};
