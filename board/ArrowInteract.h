#pragma once
// The attack arrow of a card: it follows the finger while the player drags from this card, and
// shows the opponent's attacks for a moment on request of the message queue. Sits on the face.
#include "engine/Component.h"
#include "flow/PhaseWindow.h"

#include <functional>
#include <glm/glm.hpp>

class CardExtensions;
class GameObject;
class Transform;

class ArrowInteract : public Component {
public:
    GameObject* ArrowTip = nullptr; // the three pieces are shown and hidden together
    GameObject* ArrowStem = nullptr;
    GameObject* ArrowBase = nullptr;
    float animationTime = 0.2f; // seconds an animated arrow stays shown
    CardExtensions* cardExtensions = nullptr;
    float Mod_yScale = 0.28f;     // stem Y scale per world unit of half the arrow's length
    glm::vec3 arrowBasePos{0.0f}; // the base's position when the gesture or animation began
    float defaultZ = 0.0f;        // depth of the arrow: this object's own Z
    bool show = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;

    void EventEnableArrowInteract();
    void EventDisableArrowInteract();
    [[nodiscard]] bool enableArrowInteract() const { return enabledArrow; }

    // Shows the arrow from this card to otherCard for animationTime, then calls callback.
    void AnimateArrow(Transform* otherCard, float delay, std::function<void()> callback);

private:
    Routine AnimateArrowRoutine(Transform* otherCard, float delay, std::function<void()> callback);
    void SetShown(bool value);
    void ApplyGeometry(glm::vec3 tip);
    // The point under a screen position on the plane Z = defaultZ.
    [[nodiscard]] glm::vec3 ScreenToArrowPlane(glm::vec2 screen) const;
    // a world point as the camera sees it, carried to the arrow's depth
    [[nodiscard]] glm::vec3 WorldToArrowPlane(glm::vec3 world) const;

    bool enabledArrow = false;
    PhaseWindow window; // enabled in the attack phase
};
