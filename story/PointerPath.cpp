#include "story/PointerPath.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

void PointerPath::Build()
{
    GameObject* pointer = Pointer.Get();
    if (!pointer || Points.empty()) return;
    Transform* paw = pointer->transform();
    paw->SetPosition(Points.front());
    pass = Tweens::NewSequence();
    const std::vector<glm::vec3> rest(Points.begin() + 1, Points.end());
    TweenRef travel = Tweens::Path(paw, rest, PassSeconds);
    travel->SetEase(PassEase);
    pass->Insert(0.0f, travel);
    // at the end the paw presses down and lifts, as a finger taps the place
    TweenRef press = Tweens::Scale(paw, glm::vec3(PressScale), PressSeconds);
    press->SetEase(Ease::OutQuad);
    TweenRef lift = Tweens::Scale(paw, glm::vec3(1.0f), PressSeconds);
    lift->SetEase(Ease::OutBack);
    pass->Insert(PassSeconds, press);
    pass->Insert(PassSeconds + PressSeconds, lift);
    pass->AppendInterval(RestSeconds);
    // each pass begins at the first point again, not where the last one ended
    pass->SetLoops(-1, LoopType::Restart).SetAutoKill(false).SetLink(pointer);
}

void PointerPath::Restart()
{
    if (!pass) Build();
    if (!pass) return;
    if (GameObject* pointer = Pointer.Get()) pointer->transform()->SetPosition(Points.front());
    pass->Restart();
}

void PointerPath::Pause()
{
    if (pass) pass->Pause();
}
