/*
 * Each fade is a coroutine that steps the black image's alpha once per frame by deltaTime times
 * SpeedMultiplier. With the default values a fade covers 0.6 of alpha in about 0.6 seconds. Both
 * fades switch the renderer on first, because with HideOnOrigin it is kept off while the screen is
 * clear.
 */
#include "shell/FadeManager.h"

#include "engine/Time.h"

void FadeManager::Awake()
{
    if (!ClaimInstance()) return;
    image = gameObject()->GetComponent<SpriteRenderer>();
    if (SpriteRenderer* r = image.Get()) r->SetEnabled(!HideOnOrigin);
    SetAlpha(AlphaZero);
}

void FadeManager::SetAlpha(float a)
{
    if (SpriteRenderer* r = image.Get()) r->color = Color{0.0f, 0.0f, 0.0f, a};
}

void FadeManager::FadeIn()
{
    StartCoroutine(FadeInRoutine());
}

void FadeManager::FadeOut()
{
    StartCoroutine(FadeOutRoutine());
}

Routine FadeManager::FadeInRoutine()
{
    if (SpriteRenderer* r = image.Get()) r->SetEnabled(true);
    for (float a = AlphaZero; a <= AlphaTarget; a += Time::deltaTime() * SpeedMultiplier) {
        SetAlpha(a);
        co_await NextFrame();
    }
}

Routine FadeManager::FadeOutRoutine()
{
    if (SpriteRenderer* r = image.Get()) r->SetEnabled(true);
    for (float a = AlphaTarget; a >= AlphaZero; a -= Time::deltaTime() * SpeedMultiplier) {
        SetAlpha(a);
        co_await NextFrame();
    }
    // The loop ends without applying the step that passes AlphaZero, so a trace of alpha can
    // remain; switching the renderer off removes it from view.
    if (HideOnOrigin)
        if (SpriteRenderer* r = image.Get()) r->SetEnabled(false);
}
