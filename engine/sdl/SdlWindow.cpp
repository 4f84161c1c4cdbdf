/*
 * Owns the window, its renderer and the objects that draw, play sound and read the pointer, and
 * turns wall-clock time into frames. Open must succeed first, since it creates what the frame
 * calls use. A frame has a fixed order: events reach the scene, the scene advances by dt, sound is
 * updated, then the picture is drawn and shown and a little more art is loaded. Run repeats this
 * for one given scene, RunScenes for whichever scene the manager has active.
 */
#include "engine/sdl/SdlWindow.h"

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/sdl/SdlSystem.h"

#include <SDL2/SDL_image.h>

// The drawer's textures belong to the renderer, so the drawer goes before it, and the window goes
// last. After an Open that stopped early, whatever it did not reach is still null and is skipped,
// but the decoding threads it started first are stopped either way.
SdlWindow::~SdlWindow()
{
    SpriteLibrary::StopDecoding();
    drawer.reset();
    audio.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
}

bool SdlWindow::Open(const std::string& title, int width, int height)
{
    SpriteLibrary::StartDecoding(); // the art decodes while SDL makes the window
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const auto set = [](const char* name) {
        const char* value = SDL_getenv(name);
        return value && *value;
    };
    if (!(asked && *asked)) {
        // Said before SDL probes the drivers: its Wayland probe complains about a missing
        // XDG_RUNTIME_DIR on the way, which would bury the reason.
        if (!set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
            Log::Error("No display: neither DISPLAY nor WAYLAND_DISPLAY is set");
            return false;
        }
        // without a runtime folder there is no Wayland socket to find: go straight to X11
        if (!set("WAYLAND_DISPLAY") && !set("XDG_RUNTIME_DIR")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    if (!SdlSystem::Start(true)) return false;
    // With no display SDL falls back to a driver that draws nowhere; a window there is only
    // wanted when asked for by name (tests, smoke runs).
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) && !(asked && *asked)) {
        Log::Error("No display: SDL found only its {0} video driver", driver);
        return false;
    }
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        Log::Error("No window could be opened: {0}", SDL_GetError());
        return false;
    }
    // typing into input fields: the system's text events, and its clipboard for Paste
    SDL_StartTextInput();
    // SDL hands over a copy that must go back through SDL_free, so the text is put into a
    // std::string first; null becomes an empty string.
    Input::SetClipboardReader([] {
        char* t = SDL_GetClipboardText();
        std::string out = t ? t : "";
        SDL_free(t);
        return out;
    });
    const std::string icon = SpriteLibrary::FileFor("app/icon");
    if (SDL_Surface* pic = icon.empty() ? nullptr : IMG_Load(icon.c_str())) {
        SDL_SetWindowIcon(window, pic);
        SDL_FreeSurface(pic);
    }
    // Drawing in hardware with vsync is tried first. The software fallback is asked for without
    // vsync, so there the frame cap in the run loops does the pacing.
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        Log::Error("No renderer for the window: {0}", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) Log::Info("Drawing with SDL renderer {0}", info.name);
    drawer = std::make_unique<SdlRenderer>(renderer);
    audio = std::make_unique<SdlAudio>();
    AudioBackend::current = audio.get();
    // Both sizes are provisional: FitToWindow replaces them at once with what SDL really gave.
    pointer = std::make_unique<SdlPointer>(glm::ivec2(width, height), glm::ivec2(width, height));
    FitToWindow();
    return true;
}

// The window size and the output size differ on a high-DPI display: a window of 800x600 can have
// an output of 1600x1200 pixels. Screen takes the pixels, the pointer gets both.
void SdlWindow::FitToWindow()
{
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    Screen::SetSize(ow, oh);
    pointer->Resize({ww, wh}, {ow, oh});
}

void SdlWindow::PreloadArt()
{
    // the first frames load only the art they show; the rest follows a little after each frame
    if (artLoaded) return;
    // Spends about 4 ms after a drawn frame, until PreloadSome reports that nothing is left.
    if (drawer->Sprites().PreloadSome(4.0)) {
        artLoaded = true;
        Log::Info("All art loaded");
    }
}

bool SdlWindow::PollEvents(Scene* scene)
{
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) closing = true;
        else if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) FitToWindow();
            else if (scene && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) scene->SetApplicationFocus(true);
            else if (scene && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) scene->SetApplicationFocus(false);
        } else if (!scene) {
            // With no active scene, quitting and resizing still work; other input is dropped.
            continue;
        } else if (e.type == SDL_TEXTINPUT) {
            scene->Pointer().TextInput(e.text.text);
        } else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_BACKSPACE) {
            scene->Pointer().KeyDown(KeyCode::Backspace); // held down, it repeats
        } else if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            const SDL_Keycode k = e.key.keysym.sym;
            if (k == SDLK_v && (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0) scene->Pointer().KeyDown(KeyCode::Paste);
            else if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) scene->Pointer().KeyDown(KeyCode::Escape);
            else if (k == SDLK_RETURN || k == SDLK_KP_ENTER) scene->Pointer().KeyDown(KeyCode::Return);
            else if (k == SDLK_SPACE) scene->Pointer().KeyDown(KeyCode::Space);
        } else {
            pointer->Handle(e, scene->Pointer());
        }
    }
    return !closing && !Application::QuitRequested();
}

bool SdlWindow::Frame(Scene& scene, double dt)
{
    if (!PollEvents(&scene)) return false;
    scene.Frame(dt);
    audio->Update();
    // Skipping saves only the drawing: with DrawEvery at 4, frames 0, 4 and 8 are drawn, while the
    // scene and the sound advance in all of them.
    if (DrawEvery <= 1 || framesRun % DrawEvery == 0) {
        drawer->Draw(scene);
        SDL_RenderPresent(renderer);
        PreloadArt();
    }
    ++framesRun;
    return true;
}

bool SdlWindow::FrameScenes(double dt, const std::function<void(Scene&)>& afterFrame)
{
    if (!PollEvents(SceneManager::ActiveScene())) return false;
    SceneManager::Frame(dt);
    audio->Update();
    // Asked again after the manager's frame, so drawing does not rely on the scene that received
    // the events.
    Scene* scene = SceneManager::ActiveScene();
    if (scene && (DrawEvery <= 1 || framesRun % DrawEvery == 0)) {
        drawer->Draw(*scene);
        SDL_RenderPresent(renderer);
        if (afterFrame) afterFrame(*scene);
        PreloadArt();
    }
    ++framesRun;
    // A quit requested during this frame ends the loop now; Frame only notices it when it next
    // polls events.
    return !Application::QuitRequested();
}

void SdlWindow::RunScenes(const std::function<void(Scene&)>& afterFrame, int maxFramesPerSecond)
{
    if (!window) return;
    RealClock clock;
    // At 60 frames per second this is 0.0167 s; zero or a negative cap gives 0, which never
    // sleeps.
    const double minFrame = maxFramesPerSecond > 0 ? 1.0 / maxFramesPerSecond : 0.0;
    double last = clock.Now();
    for (;;) {
        const double now = clock.Now();
        if (!FrameScenes(now - last, afterFrame)) break;
        last = now;
        const double spent = clock.Now() - now;
        if (spent < minFrame) SDL_Delay(static_cast<Uint32>((minFrame - spent) * 1000.0));
    }
}

void SdlWindow::Run(Scene& scene, int maxFramesPerSecond)
{
    if (!window) return;
    RealClock clock;
    const double minFrame = maxFramesPerSecond > 0 ? 1.0 / maxFramesPerSecond : 0.0;
    double last = clock.Now();
    for (;;) {
        const double now = clock.Now();
        if (!Frame(scene, now - last)) break;
        last = now;
        // vsync usually paces us; the cap covers drivers that ignore it
        const double spent = clock.Now() - now;
        // A frame that took 5 ms of 16.7 sleeps 11 ms, as the fraction is cut off. The sleep falls
        // between two readings of now, so it is part of the next dt.
        if (spent < minFrame) SDL_Delay(static_cast<Uint32>((minFrame - spent) * 1000.0));
    }
}
