#pragma once
// The full-screen loading curtain that covers a change of view: it slides in from the right
// over 1 s, runs its callback once covered (1 s after the call), stays until 2 s, slides out to
// the left by 3.25 s and is put back, hidden.
#include "engine/SingleInstance.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

#include <functional>

class LoadingUI : public SingleInstance<LoadingUI> {
public:
    static constexpr float CallbackDelay = 1.0f; // seconds
    static constexpr float OutDuration = 1.25f;  // seconds
    static constexpr glm::vec3 WaitingPosition{20.0f, 0.0f, 8.08f};

    Ref<GameObject> LoadingScreen; // the curtain
    float LoadScreenTime = 2.0f;  // seconds from the call until it starts sliding out

    void Awake() override;

    void ShowLoadScreen(std::function<void()> callback);
    void ResetLoadScreen();

private:
    std::function<void()> callback;
};
