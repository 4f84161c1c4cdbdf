#pragma once
// Pointer input: a window or a test feeds presses, moves and releases at screen positions;
// once per frame they are turned into the pointer callbacks of the objects under them,
// through the main camera's screen ray and the colliders. The few keys the game answers
// (Escape, which is also a phone's back button, and Return) are fed the same way and read
// by components during the frame that took them; Return and Space also click the highest
// interface element shown that is marked as a submit target (a panel's default button).
#include "engine/Ref.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

class Scene;
class GameObject;

enum class KeyCode : int32_t {
    Escape, // also the back button
    Return,
    Space,
};

class Input {
public:
    explicit Input(Scene& scene) : scene(scene) { }

    // feed (screen pixels, origin bottom-left)
    void PointerDown(glm::vec2 screen);
    void PointerMove(glm::vec2 screen);
    void PointerUp(glm::vec2 screen);
    void KeyDown(KeyCode key);

    // queries for components, about the active scene's pointer
    [[nodiscard]] static glm::vec2 mousePosition();
    [[nodiscard]] static glm::vec3 mousePosition3()
    {
        const glm::vec2 p = mousePosition();
        return {p.x, p.y, 0.0f};
    }
    [[nodiscard]] static bool GetMouseButton(int button = 0);
    [[nodiscard]] static bool GetMouseButtonDown(int button = 0);
    [[nodiscard]] static bool GetMouseButtonUp(int button = 0);
    // pressed since the frame before
    [[nodiscard]] static bool GetKeyDown(KeyCode key);
    // Takes a key press so that components later in the frame no longer see it (one press, one action).
    static void UseKey(KeyCode key);

    // What the pointer would hit at a screen point: an interface element first, then a collider.
    [[nodiscard]] GameObject* HitAt(glm::vec2 screen, bool* isInterface = nullptr) const;
    [[nodiscard]] GameObject* Pressed() const { return pressed.Get(); }

    // called by the scene
    void ProcessFrame();
    void Forget(GameObject* destroyed);

private:
    enum class Kind { Down, Move, Up };
    struct Event {
        Kind kind;
        glm::vec2 at;
    };
    void Send(GameObject* o, void (*call)(class Component*));
    void Submit();

    Scene& scene;
    std::vector<Event> events;
    std::vector<KeyCode> keyEvents;
    uint32_t keysDown = 0; // bit per KeyCode, for this frame
    glm::vec2 position{0.0f};
    bool held = false;
    bool downThisFrame = false;
    bool upThisFrame = false;
    bool pressedInterface = false;
    Ref<GameObject> pressed;
    Ref<GameObject> hover;
};
