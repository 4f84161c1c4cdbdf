/*
 * Each Focus method reads its destination once, at the call, and tweens this object's transform
 * there over MoveSeconds. A missing player or enemy marker leaves the camera where it is, while
 * the title view is a plain position and needs no marker.
 */
#include "shell/CameraManager.h"

#include "engine/Tween.h"

void CameraManager::Awake()
{
    if (!ClaimInstance()) return;
    cam = gameObject()->GetComponent<Camera>();
}

void CameraManager::FocusPlayer()
{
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
