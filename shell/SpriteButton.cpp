/*
 * Swaps the sprite's colour when the pointer enters and puts back the recorded one when it leaves.
 */
#include "shell/SpriteButton.h"

#include "engine/GameObject.h"
#include "shell/SettingsManager.h"

namespace {
bool Paused()
{
    return SettingsManager::instance && SettingsManager::instance->IsPaused();
}
} // namespace

void SpriteButton::Awake()
{
    spriteRenderer = gameObject()->GetComponent<SpriteRenderer>();
    // Recorded before the first highlight; taken later, it could be the highlight colour itself.
    if (SpriteRenderer* r = spriteRenderer.Get()) originalColor = r->color;
}

void SpriteButton::OnMouseEnter()
{
    if (Paused()) return;
    if (SpriteRenderer* r = spriteRenderer.Get()) r->color = highlightColor;
}

void SpriteButton::OnMouseExit()
{
    if (Paused()) return;
    if (SpriteRenderer* r = spriteRenderer.Get()) r->color = originalColor;
}
