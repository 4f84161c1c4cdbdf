#include "board/PlayCardDrag.h"

#include "board/CardExtensions.h"
#include "engine/GameObject.h"

void PlayCardDrag::Awake() {
    cardExtensions = gameObject()->GetComponentInParent<CardExtensions>();
}
void PlayCardDrag::Start() {}
void PlayCardDrag::OnDestroy() {}
void PlayCardDrag::OnMouseDown() {}
void PlayCardDrag::OnMouseDrag() {}
void PlayCardDrag::OnMouseUp() {}
void PlayCardDrag::EventEnablePlayCardDrag() {
    if (cardExtensions && cardExtensions->State == CardState::Player_InBattle) enabledDrag = true;
}
void PlayCardDrag::EventDisablePlayCardDrag() { enabledDrag = false; }
Tag PlayCardDrag::GetEnemyScratcherCard() { return Tag::None; }
bool PlayCardDrag::Accepting() const { return enabledDrag && enabled(); }
void PlayCardDrag::Retarget(Tag) {}
