#include "board/ArrowInteract.h"

#include "board/CardExtensions.h"
#include "engine/GameObject.h"

void ArrowInteract::Awake() {
    cardExtensions = gameObject()->GetComponentInParent<CardExtensions>();
}
void ArrowInteract::Start() { SetShown(false); }
void ArrowInteract::OnDestroy() {}
void ArrowInteract::OnMouseDown() {}
void ArrowInteract::OnMouseDrag() {}
void ArrowInteract::OnMouseUp() {}
void ArrowInteract::EventEnableArrowInteract() {
    if (cardExtensions && cardExtensions->State == CardState::Player_InBattle) enabledArrow = true;
}
void ArrowInteract::EventDisableArrowInteract() { enabledArrow = false; }
void ArrowInteract::AnimateArrow(Transform*, float, std::function<void()> callback) {
    if (callback) callback();
}
Routine ArrowInteract::AnimateArrowRoutine(Transform*, float, std::function<void()>) { co_return; }
void ArrowInteract::SetShown(bool value) {
    show = value;
    for (GameObject* piece : {ArrowTip, ArrowStem, ArrowBase})
        if (piece) piece->SetActive(value);
}
void ArrowInteract::ApplyGeometry(glm::vec3) {}
glm::vec3 ArrowInteract::ScreenToArrowPlane(glm::vec2) const { return {}; }
