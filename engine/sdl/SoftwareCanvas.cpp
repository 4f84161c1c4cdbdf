/*
 * Draws scenes into a 32-bit surface in memory, from which they can be saved as PNG or read pixel
 * by pixel. The constructor builds surface, renderer and drawer in that order, and Draw and
 * SavePng do nothing unless Ok() holds.
 */
#include "engine/sdl/SoftwareCanvas.h"

#include "engine/Log.h"
#include "engine/sdl/SdlSystem.h"

#include <SDL2/SDL_image.h>

#include <cstddef>

SoftwareCanvas::SoftwareCanvas(int width, int height)
{
    SdlSystem::Start(false);
    // A zero or negative size becomes 1.
    surface = SDL_CreateRGBSurfaceWithFormat(0, width > 0 ? width : 1, height > 0 ? height : 1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Log::Error("No surface of {0}x{1} for drawing: {2}", width, height, SDL_GetError());
        return;
    }
    renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        Log::Error("No software renderer: {0}", SDL_GetError());
        return;
    }
    drawer = std::make_unique<SdlRenderer>(renderer);
}

SoftwareCanvas::~SoftwareCanvas()
{
    // Taken down in reverse: the drawer uses the renderer, which draws into the surface.
    drawer.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
}

void SoftwareCanvas::Draw(Scene& scene)
{
    if (!Ok()) return;
    drawer->Draw(scene);
    // SDL may queue drawing commands; presenting carries them out, so the surface holds the
    // finished picture.
    SDL_RenderPresent(renderer);
}

bool SoftwareCanvas::SavePng(const std::string& path) const
{
    if (!Ok()) return false;
    if (IMG_SavePNG(surface, path.c_str()) != 0) {
        Log::Error("Screenshot {0} could not be written: {1}", path, IMG_GetError());
        return false;
    }
    return true;
}

SDL_Color SoftwareCanvas::PixelAt(int x, int y) const
{
    if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return {0, 0, 0, 0};
    // The surface stores its top row first: with a height of 100, y = 0 reads row 99. Rows are
    // stepped by pitch, in bytes, since they may be padded.
    const int row = surface->h - 1 - y;
    const auto* p = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                      static_cast<std::ptrdiff_t>(row) * surface->pitch) +
        x;
    SDL_Color c;
    SDL_GetRGBA(*p, surface->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}
