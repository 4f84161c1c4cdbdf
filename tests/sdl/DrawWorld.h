#pragma once
// A headless world that draws: a perspective main camera at z = -10, a private content root
// with plain test art (a white square and a white ring), and a software canvas to read pixels.
#include "engine/Camera.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/sdl/SoftwareCanvas.h"
#include "tests/support/HeadlessWorld.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>

class DrawWorld : public HeadlessWorld {
public:
    DrawWorld(int width = 320, int height = 180);
    ~DrawWorld();

    Camera* camera = nullptr;
    std::unique_ptr<SoftwareCanvas> canvas;

    SpriteRenderer* Square(const std::string& name, glm::vec3 at, Color color, int order = 0, glm::vec2 size = {1, 1});
    void Draw() { canvas->Draw(scene()); }
    // pixel under a world point, as the camera sees it
    [[nodiscard]] SDL_Color At(glm::vec3 world) const;
    // pixels that differ from the camera's background
    [[nodiscard]] int Covered() const;
    [[nodiscard]] static bool Near(SDL_Color c, Color want, int tolerance = 8);

private:
    std::string content;
};
