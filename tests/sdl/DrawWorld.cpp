/*
 * Sets up a small scene whose drawn pixels a test can read back. The constructor writes a white
 * square into the world's own data folder, points the content root there and makes the camera and
 * canvas. Tests add squares, call Draw, then read the canvas through At and Covered, which see the
 * last drawn frame. The content root and sprite name map are shared by the whole process, so the
 * destructor resets both.
 */
#include "tests/sdl/DrawWorld.h"

#include "engine/Paths.h"
#include "engine/sdl/SpriteLibrary.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

DrawWorld::DrawWorld(int width, int height)
{
    content = (fs::path(dataDir()) / "content").string();
    fs::create_directories(fs::path(content) / "art" / "test");
    std::ofstream(fs::path(content) / "art" / "test" / "white.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><rect width="64" height="64" fill="#ffffff"/></svg>)";
    Paths::SetContentDir(content);
    // Names looked up under an earlier content root must not carry over to this one.
    SpriteLibrary::ResetNameMap();
    GameObject* o = scene().CreateObject("Main Camera");
    o->tag = "MainCamera";
    o->transform()->localPosition = {0, 0, -10};
    camera = o->AddComponent<Camera>();
    // Covered repeats these three numbers; change them together.
    camera->backgroundColor = Color::RGB(20, 40, 60);
    canvas = std::make_unique<SoftwareCanvas>(width, height);
}

DrawWorld::~DrawWorld()
{
    canvas.reset();
    Paths::SetContentDir("");
    SpriteLibrary::ResetNameMap();
}

// The art is plain white, so the tint given here is the colour seen on screen. The caller may go
// on changing the returned renderer between draws.
SpriteRenderer* DrawWorld::Square(const std::string& name, glm::vec3 at, Color color, int order, glm::vec2 size)
{
    GameObject* o = scene().CreateObject(name);
    o->transform()->localPosition = at;
    auto* s = o->AddComponent<SpriteRenderer>();
    s->sprite = "test/white";
    s->color = color;
    s->sortingOrder = order;
    s->size = size;
    return s;
}

SDL_Color DrawWorld::At(glm::vec3 world) const
{
    const glm::vec3 p = camera->WorldToScreenPoint(world);
    return canvas->PixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
}

int DrawWorld::Covered() const
{
    const SDL_Color bg{20, 40, 60, 255};
    int n = 0;
    for (int y = 0; y < canvas->Height(); ++y)
        for (int x = 0; x < canvas->Width(); ++x) {
            const SDL_Color c = canvas->PixelAt(x, y);
            // The three channel differences are summed: (24, 44, 64) differs by 12 and is still
            // background, one step more counts as covered.
            if (std::abs(c.r - bg.r) + std::abs(c.g - bg.g) + std::abs(c.b - bg.b) > 12) ++n;
        }
    return n;
}

bool DrawWorld::Near(SDL_Color c, Color want, int tolerance)
{
    // Brings the wanted 0 to 1 value onto the 0 to 255 scale, so 0.5 becomes 128.
    const auto d = [](int got, float w) { return std::abs(got - static_cast<int>(std::lround(w * 255.0f))); };
    return d(c.r, want.r) <= tolerance && d(c.g, want.g) <= tolerance && d(c.b, want.b) <= tolerance;
}
