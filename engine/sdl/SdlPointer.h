#pragma once
// Turns SDL's mouse and touch events into the scene's pointer: press, move and release in
// screen pixels from the bottom-left. Only the left button and the first finger down drive
// the pointer; mouse events that SDL made up from touches are ignored, so a tap counts once.
#include <SDL2/SDL.h>
#include <glm/glm.hpp>

class Input;

class SdlPointer {
public:
    // windowSize in window points, outputSize in drawn pixels (they differ on high-density screens)
    SdlPointer(glm::ivec2 windowSize, glm::ivec2 outputSize) { Resize(windowSize, outputSize); }
    void Resize(glm::ivec2 windowSize, glm::ivec2 outputSize);

    // True when the event was a pointer event and was fed to the input.
    bool Handle(const SDL_Event& event, Input& input);
    [[nodiscard]] glm::vec2 ToScreen(float windowX, float windowY) const;

private:
    glm::vec2 scale{1.0f};
    float outputHeight = 1.0f;
    glm::vec2 output{1.0f};
    SDL_FingerID finger = 0;
    bool fingerDown = false;
};
