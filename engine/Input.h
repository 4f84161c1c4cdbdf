#pragma once
// Pointer input: a window or a test feeds presses, moves and releases at screen positions;
// once per frame they are turned into the pointer callbacks of the objects under them,
// through the main camera's screen ray and the colliders. The few keys the game answers
// (Escape, which is also a phone's back button, and Return) are fed the same way and read
// by components during the frame that took them; Return and Space also click the highest
// interface element shown that is marked as a submit target (a panel's default button).
// Typed text goes to the input field that holds the keyboard (UIInputField), with Backspace and
// Paste, in the order it came, before Return is looked at.
#include "engine/Ref.h"

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

class Scene;
class GameObject;

enum class KeyCode : int32_t {
    Escape, // also the back button
    Return,
    Space,
    Backspace, // removes the focused field's last character
    Paste,     // Ctrl+V: the clipboard's text into the focused field
};

class Input {
public:
    explicit Input(Scene& scene) : scene(scene) { }

    // feed (screen pixels, origin bottom-left)
    void PointerDown(glm::vec2 screen);
    void PointerMove(glm::vec2 screen);
    void PointerUp(glm::vec2 screen);
    void KeyDown(KeyCode key);
    void TextInput(const std::string& utf8); // characters typed (a window's text events, or a driver)

    // the input field that takes typing; none when nothing is focused
    void Focus(GameObject* field);
    [[nodiscard]] GameObject* TextFocus() const { return focus.Get(); }
    // Where Paste reads from: a window sets the system clipboard; headless runs keep their own text.
    static void SetClipboardReader(std::function<std::string()> reader);
    static void SetClipboardText(const std::string& text);
    [[nodiscard]] static std::string ClipboardText();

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
    struct Edit {
        KeyCode key; // Backspace or Paste; Space stands for typed text
        std::string text;
    };
    void Send(GameObject* o, void (*call)(class Component*));
    void Submit();
    void ApplyEdits();

    Scene& scene;
    std::vector<Event> events;
    std::vector<KeyCode> keyEvents;
    std::vector<Edit> edits;
    Ref<GameObject> focus;
    uint32_t keysDown = 0; // bit per KeyCode, for this frame
    glm::vec2 position{0.0f};
    bool held = false;
    bool downThisFrame = false;
    bool upThisFrame = false;
    bool pressedInterface = false;
    Ref<GameObject> pressed;
    Ref<GameObject> hover;
};
