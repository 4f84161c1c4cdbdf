// Stand-in for the attack arrow until it lands: reports after its showing time.
#include "board/ArrowInteract.h"

#include "engine/GameObject.h"
#include "engine/Tween.h"

void ArrowInteract::Awake() {}
void ArrowInteract::Start() {}
void ArrowInteract::OnDestroy() {}
void ArrowInteract::OnMouseDown() {}
void ArrowInteract::OnMouseDrag() {}
void ArrowInteract::OnMouseUp() {}

void ArrowInteract::AnimateArrow(Transform*, float delay, std::function<void()> callback) {
    auto s = Tweens::NewSequence();
    s->AppendInterval(delay + animationTime);
    s->SetLink(gameObject());
    if (callback) s->OnComplete(std::move(callback));
}
