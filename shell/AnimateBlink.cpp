/*
 * Each half of the blink schedules the other through Invoke, so the cycle needs no Update. With
 * the default times a full cycle lasts one second, half of it shown.
 */
#include "shell/AnimateBlink.h"

void AnimateBlink::Start()
{
    Invoke("ShowObjects", InitialDelay, [this] { ShowObjects(); });
}

void AnimateBlink::ShowObjects()
{
    for (const Ref<GameObject>& o : Objects)
        if (GameObject* g = o.Get()) g->SetActive(true);
    Invoke("HideObjects", DisplayTime, [this] { HideObjects(); });
}

void AnimateBlink::HideObjects()
{
    for (const Ref<GameObject>& o : Objects)
        if (GameObject* g = o.Get()) g->SetActive(false);
    // Loop is read at each hide, so clearing it lets the current cycle finish with the objects
    // hidden.
    if (Loop) Invoke("ShowObjects", HideTime, [this] { ShowObjects(); });
}
