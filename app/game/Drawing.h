#pragma once
// The window and the PNG frames of the game, or, in a build without SDL (CLAWBROOK_GAME_ONLY:
// the aarch64 build that CI compares with the native one), stand-ins that refuse with a line
// saying so. Headless play needs neither, so such a build plays every battle and match alike.
#if CLAWBROOK_WITH_WINDOW
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#else
#include <cstdio>
#include <functional>
#include <string>

class Scene;

struct SdlRenderer {
    static bool RenderToPng(Scene&, int, int, const std::string& path)
    {
        std::fprintf(stderr, "This build of the game draws nothing (built without SDL): %s was not written\n", path.c_str());
        return false;
    }
};

class SdlWindow {
public:
    bool Open(const std::string&, int, int)
    {
        std::fprintf(stderr, "This build of the game has no window (built without SDL)\n");
        return false;
    }
    void Run(Scene&, int = 60) {}
    bool Frame(Scene&, double) { return false; }
    void RunScenes(const std::function<void(Scene&)>& = {}, int = 60) {}
};
#endif
