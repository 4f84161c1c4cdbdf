#pragma once
// The card template: the object tree every card on the board is made from. It shows its back
// (face-up cards are turned 180 degrees about their own Y axis by their creator, the way the
// flips turn them, so a face never passes the viewer upside down).
#include "engine/Prefab.h"

#include <string>
#include <vector>

class CardTemplate {
public:
    [[nodiscard]] static const ::Prefab& Prefab();

    // names of the template's parts, for look-ups by path from the root
    static constexpr const char* FaceName = "CardFront";

    // every sprite name the template draws with, for the art pipeline
    [[nodiscard]] static std::vector<std::string> SpriteNames();
    // every sound clip of the card
    [[nodiscard]] static std::vector<std::string> SoundClips();
};
