#pragma once
// The game's window: resizable, drawn with vsync and capped to a frame rate, its mouse and
// touches fed to the scene's pointer, its sounds played through SDL_mixer. Run() drives the
// scene on the wall clock until the window closes or the application quits.
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlPointer.h"
#include "engine/sdl/SdlRenderer.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class Scene;

class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // False (and logged) when there is no display to open a window on.
    bool Open(const std::string& title, int width, int height);
    // Frames until the window is closed or Application::Quit is called.
    void Run(Scene& scene, int maxFramesPerSecond = 60);
    // One frame: events, the scene's frame of dt seconds, sounds, drawing. False once closing.
    bool Frame(Scene& scene, double dt);
    // The same for the scene manager's scenes: loading work, then the active scene; afterFrame
    // runs after each drawn frame with the scene drawn.
    void RunScenes(const std::function<void(Scene&)>& afterFrame = {}, int maxFramesPerSecond = 60);
    bool FrameScenes(double dt, const std::function<void(Scene&)>& afterFrame = {});

    // Draws one frame in this many and skips the rest (fast-forwarding, as tests do); 1 draws all.
    int DrawEvery = 1;

    [[nodiscard]] SDL_Window* Handle() const { return window; }
    [[nodiscard]] SdlRenderer* Drawer() const { return drawer.get(); }

private:
    void FitToWindow();
    bool PollEvents(Scene* scene); // false once closing
    void PreloadArt();

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlRenderer> drawer;
    std::unique_ptr<SdlAudio> audio;
    std::unique_ptr<SdlPointer> pointer;
    bool closing = false;
    bool artLoaded = false;
    int64_t framesRun = 0;
};
