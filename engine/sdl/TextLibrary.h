#pragma once
// Text baked into textures of one renderer, white so a renderer's colour tints it. Fonts are
// DejaVu Sans from the system (fonts-dejavu-core), or content/fonts when shipped there; without
// a font, text is not drawn and that is logged once.
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

class TextLibrary {
public:
    struct Baked {
        SDL_Texture* Texture = nullptr;
        int Width = 0, Height = 0; // pixels
        int LineSkip = 1;          // pixels from one line to the next
        int Outline = 0;           // pixels of outline around the glyphs
        int64_t LastUsed = 0;
    };

    explicit TextLibrary(SDL_Renderer* renderer);
    ~TextLibrary();
    TextLibrary(const TextLibrary&) = delete;
    TextLibrary& operator=(const TextLibrary&) = delete;

    // Null when there is no font or nothing to draw. wrapPixels 0 never wraps;
    // align is TTF_WRAPPED_ALIGN_LEFT / CENTER / RIGHT.
    const Baked* Get(const std::string& text, int pixelSize, bool bold, int wrapPixels, int align, int outline);
    // Width in pixels of one line of text; 0 without a font.
    [[nodiscard]] int Measure(const std::string& text, int pixelSize, bool bold);
    // The text with the spaces where lines break turned into newlines (so every character
    // keeps its index), breaking before a word would pass wrapPixels.
    [[nodiscard]] std::string Wrap(const std::string& text, int pixelSize, bool bold, int wrapPixels);
    // Pixels from one line to the next at this size; a fair guess without a font.
    [[nodiscard]] int LineSkip(int pixelSize, bool bold);
    // Forgets what has not been drawn for a while, so changing numbers do not pile up.
    void EndFrame();

    [[nodiscard]] static std::string FontFile(bool bold);
    // A size from a short ladder, so nearby sizes share baked text.
    [[nodiscard]] static int SnapSize(float pixels);

private:
    TTF_Font* Font(int size, bool bold, int outline);

    using Key = std::tuple<std::string, int, bool, int, int, int>;
    SDL_Renderer* renderer;
    std::map<Key, Baked> baked;
    std::map<std::tuple<int, bool, int>, TTF_Font*> fonts;
    int64_t frame = 0;
};
