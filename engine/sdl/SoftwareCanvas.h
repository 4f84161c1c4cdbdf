#pragma once
// A drawing surface with no display: SDL's software renderer into a surface in memory. The
// headless screenshot, the renderer's tests and the drawing benchmark use it.
#include "engine/sdl/SdlRenderer.h"

#include <SDL2/SDL.h>

#include <memory>

class Scene;

class SoftwareCanvas {
public:
    SoftwareCanvas(int width, int height);
    ~SoftwareCanvas();
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    [[nodiscard]] bool Ok() const { return surface && renderer; }
    void Draw(Scene& scene);
    bool SavePng(const std::string& path) const;

    // colour at a pixel; x, y from the bottom-left like every screen point of the engine
    [[nodiscard]] SDL_Color PixelAt(int x, int y) const;
    [[nodiscard]] SDL_Surface* Surface() const { return surface; }
    [[nodiscard]] SdlRenderer& Renderer() { return *drawer; }
    [[nodiscard]] int Width() const { return surface ? surface->w : 0; }
    [[nodiscard]] int Height() const { return surface ? surface->h : 0; }

private:
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlRenderer> drawer;
};
