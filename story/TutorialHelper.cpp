/*
 * Turns the tutorial's pointer objects on and off. Showing one activates it, restarts its path if
 * it has one, and unfreezes the board's fixed update; hiding pauses the path and then deactivates
 * the object. The two pointers at the opponent's card appear through named delayed calls, so their
 * hides must cancel under the same name the shows used.
 */
#include "story/TutorialHelper.h"

#include "flow/BoardManager.h"
#include "shell/ReturnToTitle.h"
#include "story/PointerPath.h"

namespace {
constexpr const char* ShowHealth = "Show_Enemy2_PointHealth";
constexpr const char* ShowAttack = "Show_Enemy2_PointAttack";
} // namespace

void TutorialHelper::Awake()
{
    // A duplicate leaves before it subscribes or touches the pointers.
    if (!ClaimInstance()) return;
    ReturnToTitle::Subscribe(TitleStep::TutorialPointers, this, [this] { HideAllHelperIndicators(); });
    for (GameObject* pointer : {Hand1_to_Slot2.Get(), Slot2_to_Enemey2.Get(), Enemy2_PointHealth.Get(), Enemy2_PointAttack.Get()})
        if (pointer) pointer->SetActive(false);
}

void TutorialHelper::Show(GameObject* pointer)
{
    if (pointer) {
        pointer->SetActive(true);
        if (auto* path = pointer->GetComponent<PointerPath>()) path->Restart();
    }
    // Outside the null check, so the board is unfrozen even when the scene has not set this
    // pointer.
    if (BoardManager::instance) BoardManager::instance->UnfreezeFixedUpdate();
}

void TutorialHelper::Hide(GameObject* pointer)
{
    if (!pointer) return;
    if (auto* path = pointer->GetComponent<PointerPath>()) path->Pause();
    pointer->SetActive(false);
}

void TutorialHelper::Show_Hand1_to_Slot2()
{
    // These hides also cancel a delayed show that has not fired yet.
    Hide_Enemy2_PointHealth();
    Hide_Enemy2_PointAttack();
    Show(Hand1_to_Slot2.Get());
}

void TutorialHelper::Show_Slot2_to_Enemey2(float /*delay*/)
{
    Show(Slot2_to_Enemey2.Get());
}

void TutorialHelper::Show_Enemy2_PointHealth(float delay)
{
    Invoke(ShowHealth, delay, [this] { Show(Enemy2_PointHealth.Get()); });
}

void TutorialHelper::Show_Enemy2_PointAttack(float delay)
{
    Invoke(ShowAttack, delay, [this] { Show(Enemy2_PointAttack.Get()); });
}

void TutorialHelper::Hide_Hand1_to_Slot2()
{
    Hide(Hand1_to_Slot2.Get());
}

void TutorialHelper::Hide_Slot2_to_Enemey2()
{
    Hide(Slot2_to_Enemey2.Get());
}

void TutorialHelper::Hide_Enemy2_PointHealth()
{
    // Needed even while the pointer is still hidden: the pending call would show it later.
    CancelInvoke(ShowHealth);
    Hide(Enemy2_PointHealth.Get());
}

void TutorialHelper::Hide_Enemy2_PointAttack()
{
    CancelInvoke(ShowAttack);
    Hide(Enemy2_PointAttack.Get());
}

void TutorialHelper::HideAllHelperIndicators()
{
    Hide_Hand1_to_Slot2();
    Hide_Slot2_to_Enemey2();
    Hide_Enemy2_PointHealth();
    Hide_Enemy2_PointAttack();
}
