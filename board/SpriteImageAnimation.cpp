/*
 * Steps a sprite through its frames in a coroutine, which Update starts again whenever a looping
 * animation is idle. isPlaying guards against a second coroutine, and routine lets hiding or
 * disabling stop the current one.
 */
#include "board/SpriteImageAnimation.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"

void SpriteImageAnimation::Awake()
{
    target = gameObject()->GetComponent<SpriteRenderer>();
}

void SpriteImageAnimation::Update()
{
    if (!loop || isPlaying) return;
    if (!gameObject()->activeInHierarchy()) gameObject()->SetActive(true);
    isPlaying = true;
    routine = StartCoroutine(AnimateSprite());
}

void SpriteImageAnimation::OnDisable()
{
    if (routine) StopCoroutine(routine);
    routine = 0;
    // A stopped coroutine never reaches its own reset, and with the flag left set Update would not
    // start another.
    isPlaying = false;
}

void SpriteImageAnimation::Show(bool show)
{
    if (show) {
        gameObject()->SetActive(true);
        return;
    }
    if (routine) StopCoroutine(routine);
    routine = 0;
    gameObject()->SetActive(false);
    isPlaying = false;
}

void SpriteImageAnimation::ShowFrame(size_t index)
{
    if (target && index < sprites.size()) target->sprite = sprites[index];
}

Routine SpriteImageAnimation::AnimateSprite()
{
    // With start index 2 and five frames the order is 2, 3, 4, the pause, then 0, 1.
    const size_t first = initialSpriteIndex < 0 ? 0 : static_cast<size_t>(initialSpriteIndex);
    for (size_t i = first; i < sprites.size(); ++i) {
        ShowFrame(i);
        co_await WaitForSeconds{animationSpeed};
    }
    co_await WaitForSeconds{secondsBetweenLoop};
    for (size_t i = 0; i < first && i < sprites.size(); ++i) {
        ShowFrame(i);
        co_await WaitForSeconds{animationSpeed};
    }
    isPlaying = false;
    routine = 0;
}
