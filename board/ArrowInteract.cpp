/*
 * Draws a three-piece arrow from a card to the pointer while the player drags in the attack phase,
 * or to a given target for a short timed animation. The phase window switches enabledArrow, which
 * gates the press and drag handlers; the animation ignores it. Both routes store the base position
 * and depth first, turn the target into a tip on the arrow's plane, and pass it to ApplyGeometry.
 * They share arrowBasePos, defaultZ and show, so depth must be set before a tip is computed.
 */
#include "board/ArrowInteract.h"

#include "board/CardExtensions.h"
#include "board/MathExtension.h"
#include "board/PlayCardDrag.h"
#include "board/UIManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "flow/BoardManager.h"
#include "shell/SettingsManager.h"

#include <cmath>

void ArrowInteract::Awake()
{
    cardExtensions = gameObject()->GetComponentInParent<CardExtensions>();
}

void ArrowInteract::Start()
{
    window.Open(this, {GamePhases::Player_AttackOpponent}, &ArrowInteract::EventEnableArrowInteract,
                &ArrowInteract::EventDisableArrowInteract);
    SetShown(false);
}

void ArrowInteract::OnDestroy()
{
    window.Close();
}

// The card's state is tested once, when the window opens. A card that is not in battle at that
// moment leaves the flag as it was.
void ArrowInteract::EventEnableArrowInteract()
{
    if (!cardExtensions) cardExtensions = gameObject()->GetComponentInParent<CardExtensions>();
    if (cardExtensions && cardExtensions->State == CardState::Player_InBattle) enabledArrow = true;
}

void ArrowInteract::EventDisableArrowInteract()
{
    enabledArrow = false;
}

void ArrowInteract::OnMouseDown()
{
    if (!enabledArrow || !enabled() || SettingsManager::Paused()) return;
    if (ArrowBase) arrowBasePos = ArrowBase->transform()->position();
}

void ArrowInteract::OnMouseDrag()
{
    if (!enabledArrow || !enabled() || SettingsManager::Paused()) return;
    if (!cardExtensions || !cardExtensions->Card() || cardExtensions->Card()->Exhausted()) return;
    // Refreshed before any conversion, because both plane helpers read defaultZ.
    defaultZ = transform()->position().z;
    glm::vec3 tip = ScreenToArrowPlane(Input::mousePosition());
    // while an awake Scratching Post takes every attack, the arrow shows the card that will be
    // hit, not the one under the finger (the attack drag beside this has already retargeted)
    const PlayCardDrag* attack = gameObject()->GetComponent<PlayCardDrag>();
    // The None test comes first because the scratcher lookup can also yield None, and two None
    // values would otherwise count as a match.
    if (attack && attack->currentEnemyCardHitTag != Tag::None &&
        attack->currentEnemyCardHitTag == PlayCardDrag::GetEnemyScratcherCard() && UIManager::instance) {
        if (GameObject* post = UIManager::instance->GetBattleCardInstance(attack->currentEnemyCardHitTag))
            tip = WorldToArrowPlane(post->transform()->position());
    }
    ApplyGeometry(tip);
    if (!show) SetShown(true);
}

// Tests show instead of enabledArrow, so an arrow still visible after the window has closed
// mid-drag is hidden on release.
void ArrowInteract::OnMouseUp()
{
    if (!show || SettingsManager::Paused()) return;
    SetShown(false);
}

void ArrowInteract::AnimateArrow(Transform* otherCard, float delay, std::function<void()> callback)
{
    StartCoroutine(AnimateArrowRoutine(otherCard, delay, std::move(callback)));
}

Routine ArrowInteract::AnimateArrowRoutine(Transform* otherCard, float delay, std::function<void()> callback)
{
    // the target may leave the board while we wait; only its handle is kept
    Ref<GameObject> target(otherCard ? otherCard->gameObject() : nullptr);
    if (delay > 0) co_await WaitForSeconds{delay};
    SetShown(true);
    // Read after the delay, since the card may have moved during the wait.
    if (ArrowBase) arrowBasePos = ArrowBase->transform()->position();
    defaultZ = transform()->position().z;
    if (GameObject* t = target.Get()) ApplyGeometry(WorldToArrowPlane(t->transform()->position()));
    co_await WaitForSeconds{animationTime};
    SetShown(false);
    // Runs even when the target is gone, so whoever waits for the animation still continues.
    if (callback) callback();
}

void ArrowInteract::SetShown(bool value)
{
    show = value;
    for (GameObject* piece : {ArrowTip, ArrowStem, ArrowBase})
        if (piece) piece->SetActive(value);
}

// Goes through screen space so that, under a perspective camera, the tip visually covers a card
// lying at another depth; copying x and y alone would shift it.
glm::vec3 ArrowInteract::WorldToArrowPlane(glm::vec3 world) const
{
    Camera* cam = Camera::main();
    if (!cam) return {world.x, world.y, defaultZ};
    const glm::vec3 screen = cam->WorldToScreenPoint(world);
    return ScreenToArrowPlane({screen.x, screen.y});
}

glm::vec3 ArrowInteract::ScreenToArrowPlane(glm::vec2 screen) const
{
    Camera* cam = Camera::main();
    if (!cam) return {screen.x, screen.y, defaultZ};
    if (cam->orthographic) {
        glm::vec3 p = cam->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
        p.z = defaultZ;
        return p;
    }
    const Ray ray = cam->ScreenPointToRay(screen);
    // A ray nearly parallel to the plane would make the division below blow up, so its origin is
    // used instead.
    if (std::fabs(ray.direction.z) < 1e-6f) return {ray.origin.x, ray.origin.y, defaultZ};
    // Ray length to the plane: with the origin at z -10, direction z 0.5 and defaultZ 0, it is 20.
    const float distance = (defaultZ - ray.origin.z) / ray.direction.z;
    glm::vec3 p = ray.GetPoint(distance);
    p.z = defaultZ;
    return p;
}

void ArrowInteract::ApplyGeometry(glm::vec3 tip)
{
    const glm::vec3 base = arrowBasePos;
    if (ArrowTip) ArrowTip->transform()->SetPosition(tip);
    if (ArrowStem) {
        Transform* stem = ArrowStem->transform();
        // A tip 10 units from the base gives 10 * 0.5 * 0.28 = 1.4 with the default Mod_yScale.
        stem->localScale.y = std::fabs(glm::distance(tip, base)) * 0.5f * Mod_yScale;
        stem->SetPosition({(tip.x + base.x) * 0.5f, (tip.y + base.y) * 0.5f, defaultZ});
    }
    // One angle serves all three pieces so they stay aligned; their x and y rotations are kept.
    const float angle = MathExtension::RightAngleRotationAngle(tip.x, tip.y, base.x, base.y);
    for (GameObject* piece : {ArrowTip, ArrowStem, ArrowBase}) {
        if (!piece) continue;
        const glm::vec3 e = piece->transform()->eulerAngles();
        piece->transform()->SetEulerAngles({e.x, e.y, angle});
    }
}
