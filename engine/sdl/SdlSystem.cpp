/*
 * Starts SDL in two steps: the base, PNG and text libraries once per process, then video and
 * events when a caller asks for them. Two file-local flags record the steps, so Start(false) can
 * be followed by Start(true).
 */
#include "engine/sdl/SdlSystem.h"

#include "engine/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

namespace {
bool libraries = false;
bool video = false;
} // namespace

bool SdlSystem::Start(bool withVideo)
{
    if (!libraries) {
        libraries = true;
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0"); // touches arrive once, as touches
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        if (SDL_Init(0) != 0) Log::Error("SDL did not start: {0}", SDL_GetError());
        if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) Log::Warning("PNG support missing in SDL_image: {0}", IMG_GetError());
        if (!TTF_WasInit() && TTF_Init() != 0) Log::Error("Text is off: SDL_ttf did not start: {0}", TTF_GetError());
    }
    // The flag is set after success, so a later call tries again.
    if (withVideo && !video) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Log::Error("SDL video did not start: {0}", SDL_GetError());
            return false;
        }
        video = true;
    }
    return true;
}

bool SdlSystem::VideoStarted()
{
    return video;
}
