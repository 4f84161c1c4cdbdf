#pragma once
// Every sound effect the game plays, by clip name, made from scratch: the card and menu effects
// (the music comes from tools/music). Same input, same samples: the build is reproducible.
#include "tools/sfx/Wave.h"

#include <string>
#include <vector>

struct SoundRecipe {
    std::string Name; // the clip name an audio source asks for
    Wave (*Make)();
};

class SoundRecipes {
public:
    [[nodiscard]] static const std::vector<SoundRecipe>& All();
};
