#pragma once
// The board camera's three viewpoints: the title view, the player's side and the opponent's
// side. Each move takes one second; a move started during another does not cancel it.
#include <glm/glm.hpp>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/SingleInstance.h"

class CameraManager : public SingleInstance<CameraManager> {
public:
    static constexpr float MoveSeconds = 1.0f;

    Ref<GameObject> EnemyCameraPos;  // its position is the view over the opponent's side
    Ref<GameObject> PlayerCameraPos; // its position is the view over the player's side
    glm::vec3 MainMenuCameraPos{0.0f};

    void Awake() override;

    void FocusPlayer();
    void FocusEnemy();
    void FocusMainMenu();

    [[nodiscard]] Camera* camera() const { return cam.Get(); }

private:
    void MoveTo(glm::vec3 position);
    Ref<Camera> cam;
};
