/*
 * Slides this component's own object between viewpoints: each focus call picks a position and
 * MoveTo tweens there, while Awake ties the title view to the return-to-title steps.
 */
#include "shell/CameraManager.h"

#include "engine/Tween.h"
#include "shell/ReturnToTitle.h"

void CameraManager::Awake()
{
    // Without the claim, nothing is subscribed and cam stays unset.
    if (!ClaimInstance()) return;
    ReturnToTitle::Subscribe(TitleStep::Camera, this, [this] { FocusMainMenu(); });
    cam = gameObject()->GetComponent<Camera>();
}

void CameraManager::FocusPlayer()
{
    // With no target object the camera stays put.
    if (GameObject* target = PlayerCameraPos.Get()) MoveTo(target->transform()->position());
}

void CameraManager::FocusEnemy()
{
    if (GameObject* target = EnemyCameraPos.Get()) MoveTo(target->transform()->position());
}

void CameraManager::FocusMainMenu()
{
    MoveTo(MainMenuCameraPos);
}

void CameraManager::MoveTo(glm::vec3 position)
{
    Tweens::NewSequence()->Insert(0.0f, Tweens::Move(transform(), position, MoveSeconds));
}
