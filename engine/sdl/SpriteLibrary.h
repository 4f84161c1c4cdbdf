#pragma once
// Sprite names to textures of one renderer. A name maps to content/art/<name>.svg (or .png),
// unless content/art/sprites.json gives it another file; a missing one is logged once and
// drawn as a neutral placeholder. Each sprite also has a sleeping look, made on first use:
// desaturated and darkened, for renderers whose "_EffectAmount" is up.
#include <SDL2/SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

class SpriteLibrary {
public:
    struct Sprite {
        SDL_Texture* Texture = nullptr;
        SDL_Texture* Sleeping = nullptr; // made on first request
        SDL_Surface* Pixels = nullptr;   // kept to make the sleeping look and exact sizes
        SDL_Surface* SleepingPixels = nullptr;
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
    // Loads every piece of art under content/art now, so no frame later waits for a file;
    // returns how many were loaded.
    int PreloadAll();
    // The same a little at a time: loads art not yet loaded for about this many milliseconds;
    // true once everything is loaded (the window calls it after each frame it draws, so the
    // first frames need only their own art and the game is up sooner).
    bool PreloadSome(double budgetMs);
    // Art of one colour all over (a dimmer's square): drawn as a filled rectangle, far cheaper
    // than stretching it over the screen.
    [[nodiscard]] bool IsPlainColour(SDL_Texture* art) const { return plain.count(art) != 0; }
    [[nodiscard]] SDL_Surface* PixelsOf(SDL_Texture* art) const
    {
        auto it = sourceOf.find(art);
        return it == sourceOf.end() ? nullptr : it->second;
    }
    // A soft round dot for particles whose effect has no art of its own.
    [[nodiscard]] SDL_Texture* Dot();
    // The art of a texture of this library resampled to exactly w x h pixels, for renderers
    // that copy 1:1 much faster than they scale (the software one). Made once the same size is
    // asked for two frames running, so a card in motion does not resample every frame; null
    // until then, or for a texture that is not art.
    // A size that changes smoothly (a zoom, a camera move) takes a ready resample one pixel off
    // instead, and w and h are set to that one's size.
    [[nodiscard]] SDL_Texture* ExactSize(SDL_Texture* art, int& w, int& h);
    // Forgets resampled art that was not drawn lately; call once per frame.
    void EndFrame();

    // Decodes every piece of art into pixels on worker threads, for the libraries made later
    // to take instead of decoding on the first frames (the window starts it before SDL makes
    // the window, which takes a while). Waits for and frees what is left at StopDecoding.
    static void StartDecoding();
    static void StopDecoding();

    // The file a name resolves to, or empty when there is none.
    [[nodiscard]] static std::string FileFor(const std::string& name);
    // Forgets the name map and the missing names already reported (tests switch content roots).
    static void ResetNameMap();

private:
    Sprite& Load(const std::string& name);
    SDL_Texture* Placeholder();

    struct Resampled {
        SDL_Texture* Texture = nullptr;
        int64_t LastAsked = -10;
        int Streak = 0; // frames in a row this size was asked for
    };
    SDL_Renderer* renderer;
    std::map<std::string, Sprite> sprites;
    std::map<SDL_Texture*, SDL_Surface*> sourceOf;
    std::map<SDL_Texture*, bool> plain;
    std::vector<std::string> toPreload; // names still to load, found on the first PreloadSome
    bool preloadListed = false;
    std::map<std::tuple<SDL_Texture*, int, int>, Resampled> resampled;
    int64_t frame = 0;
    SDL_Texture* placeholder = nullptr;
    SDL_Texture* dot = nullptr;
};
