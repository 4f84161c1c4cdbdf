#pragma once
// Sprite names to textures of one renderer. A name maps to content/art/<name>.svg (or .png),
// unless content/art/sprites.json gives it another file; a missing one is logged once and
// drawn as a neutral placeholder. Each sprite also has a sleeping look, made on first use:
// desaturated and darkened, for renderers whose "_EffectAmount" is up.
#include <SDL2/SDL.h>

#include <map>
#include <string>

class SpriteLibrary {
public:
    struct Sprite {
        SDL_Texture* Texture = nullptr;
        SDL_Texture* Sleeping = nullptr;   // made on first request
        SDL_Surface* Pixels = nullptr;     // kept to make the sleeping look
        bool Placeholder = false;
    };

    explicit SpriteLibrary(SDL_Renderer* renderer);
    ~SpriteLibrary();
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;

    // Never null: a missing sprite gives the placeholder.
    [[nodiscard]] SDL_Texture* Texture(const std::string& name);
    [[nodiscard]] SDL_Texture* SleepingTexture(const std::string& name);
    [[nodiscard]] bool Exists(const std::string& name);
    // A soft round dot for particles whose effect has no art of its own.
    [[nodiscard]] SDL_Texture* Dot();

    // The file a name resolves to, or empty when there is none.
    [[nodiscard]] static std::string FileFor(const std::string& name);
    // Forgets the name map and the missing names already reported (tests switch content roots).
    static void ResetNameMap();

private:
    Sprite& Load(const std::string& name);
    SDL_Texture* Placeholder();

    SDL_Renderer* renderer;
    std::map<std::string, Sprite> sprites;
    SDL_Texture* placeholder = nullptr;
    SDL_Texture* dot = nullptr;
};
