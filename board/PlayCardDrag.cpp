/*
 * Turns a press, drag and release on a battle card into one attack request. The press stores the
 * attacker in the shared UIManager, the drag casts a ray under the pointer and keeps the target in
 * this component, and the release hands both tags to BoardManager::Decide. The rules then accept
 * or refuse the attack in CommitAttack. The mouse handlers do nothing unless Accepting holds, and
 * a release without a target only drops the selection.
 */
#include "board/PlayCardDrag.h"

#include "board/CardExtensions.h"
#include "board/UIManager.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "flow/AnimationHelper.h"
#include "flow/BattleActions.h"
#include "flow/BoardManager.h"
#include "rules/BoardSlots.h"
#include "rules/battle/GameBoard.h"
#include "shell/SettingsManager.h"
#include "shell/SoundFXManager.h"

#include <optional>
#include <string>

namespace {

std::optional<Tag> TagNamed(const std::string& text)
{
    // The index in Names is cast straight to a Tag, so this relies on the tags being numbered from
    // 0 in the order of their names. Text that matches no name gives nullopt.
    const auto& names = EnumNames<Tag>::Names;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == text) return static_cast<Tag>(i);
    return std::nullopt;
}

GameObject* CardAt(Tag t)
{
    return UIManager::instance ? UIManager::instance->GetBattleCardInstance(t) : nullptr;
}

} // namespace

void PlayCardDrag::Awake()
{
    cardExtensions = gameObject()->GetComponentInParent<CardExtensions>();
}

void PlayCardDrag::Start()
{
    window.Open(this, {GamePhases::Player_AttackOpponent}, &PlayCardDrag::EventEnablePlayCardDrag,
                &PlayCardDrag::EventDisablePlayCardDrag);
}

void PlayCardDrag::OnDestroy()
{
    window.Close();
}

void PlayCardDrag::EventEnablePlayCardDrag()
{
    // Awake may have run before the face sat under its card, so the view is looked up again while
    // it is null.
    if (!cardExtensions) cardExtensions = gameObject()->GetComponentInParent<CardExtensions>();
    if (cardExtensions && cardExtensions->State == CardState::Player_InBattle) enabledDrag = true;
}

void PlayCardDrag::EventDisablePlayCardDrag()
{
    enabledDrag = false;
}

bool PlayCardDrag::Accepting() const
{
    // one attack a turn: while one waits for the board to settle, no other gesture starts
    const bool attackWaiting = attackHeld || (BoardManager::instance && BoardManager::instance->HoldsDecision());
    // The handlers use cardExtensions and UIManager::instance without testing them again, so both
    // checks must stay here.
    return enabledDrag && enabled() && !SettingsManager::Paused() && cardExtensions && UIManager::instance && !attackWaiting;
}

Tag PlayCardDrag::GetEnemyScratcherCard()
{
    return BattleActions::ScratchingPostOf(BattleSide::Enemy);
}

// ---- gesture

void PlayCardDrag::OnMouseDown()
{
    if (!Accepting()) return;
    GameObject* root = cardExtensions->gameObject();
    Log::Info("PlayCardDrag.OnMouseDown => {0} (CardExtensions)", root->name);
    const Tag own = TagNamed(root->tag).value_or(Tag::None);
    UIManager::instance->SelectPlayerBattleCard(own);
    if (SoundFXManager::instance) SoundFXManager::instance->Play_SelectCard(0);
    UIManager::instance->ShowPlayerCardsInPlayShimmer(true, own);
}

void PlayCardDrag::OnMouseDrag()
{
    if (!Accepting()) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    RaycastHit hit;
    // A ray that hits nothing drops the target and its outline, so releasing over empty space
    // attacks nobody.
    if (!Physics::Raycast(cam->ScreenPointToRay(Input::mousePosition()), hit)) {
        if (currentEnemyCardHitTag != Tag::None) {
            AnimationHelper::QueueHighlightCard(CardAt(currentEnemyCardHitTag), false, CardHighlightColor::Yellow);
            currentEnemyCardHitTag = Tag::None;
        }
        return;
    }
    Tag candidate = Tag::None;
    // The collider hit belongs to a child such as the face, while the card's tag is on the parent.
    const Transform* parent = hit.transform()->parent();
    if (UIManager::instance->PlayerCardSelected != Tag::None && parent &&
        parent->gameObject()->tag.str().find("EnemyCard") != std::string::npos) {
        // A Scratching Post overrides what was hit: pointing at any object whose tag contains
        // EnemyCard targets the post instead.
        candidate = GetEnemyScratcherCard();
        if (candidate == Tag::None) {
            // only an enemy battle card is a target; slots and counters share the prefix
            const Tag hitTag = TagNamed(parent->gameObject()->tag).value_or(Tag::None);
            candidate = BoardSlots::IsBattleTag(hitTag, true) ? hitTag : Tag::None;
        }
    }
    Retarget(candidate);
}

void PlayCardDrag::Retarget(Tag candidate)
{
    // Dragging calls this repeatedly, so an unchanged target returns early and queues no further
    // highlights.
    if (candidate == currentEnemyCardHitTag) return;
    if (currentEnemyCardHitTag != Tag::None)
        AnimationHelper::QueueHighlightCard(CardAt(currentEnemyCardHitTag), false, CardHighlightColor::Yellow);
    // The old outline is queued off before the new one goes on, leaving one target marked. A
    // candidate of None only clears.
    if (candidate != Tag::None) AnimationHelper::QueueHighlightCard(CardAt(candidate), true, CardHighlightColor::Red);
    currentEnemyCardHitTag = candidate;
}

void PlayCardDrag::OnMouseUp()
{
    if (!Accepting()) return;
    Log::Info("PlayCardDrag.OnMouseUp");
    UIManager* ui = UIManager::instance;
    if (currentEnemyCardHitTag == Tag::None) {
        ui->ClearSelectedPlayerBattleCard();
        ui->ShowPlayerCardsInPlayShimmer(true, Tag::None);
        return;
    }
    // Both tags are copied now, so the attack uses what was chosen at the release even if the
    // selection changes while it waits.
    const Tag attacker = ui->PlayerCardSelected;
    const Tag target = currentEnemyCardHitTag;
    // A release while the board still moves (the reveal's ability pass waiting in the queue, say)
    // keeps the selection and the target's outline up until the attack can meet settled rules.
    attackHeld = true;
    Ref<PlayCardDrag> self(this);
    // Shared by both outcomes, so attackHeld is cleared whether the attack goes ahead or is
    // dropped. The Ref covers a component destroyed in between.
    const auto release = [self] {
        if (PlayCardDrag* drag = self.Get()) drag->attackHeld = false;
    };
    BoardManager::Decide(
        GamePhases::Player_AttackOpponent,
        [release, attacker, target] {
            // The hold ends before the attack is tried. CommitAttack is static and gets its tags
            // by value, so it runs even if this component is gone.
            release();
            CommitAttack(attacker, target);
        },
        [release] {
            release();
            // The attack was dropped before reaching the rules, so the selection kept up during
            // the wait is cleared here.
            if (UIManager* registry = UIManager::instance) registry->ClearSelectedPlayerBattleCard();
        });
}

void PlayCardDrag::CommitAttack(Tag attacker, Tag target)
{
    // refused (the target gone meanwhile, say): the selection goes down and the phase stays
    if (!BattleActions::Attack(BattleSide::Player, attacker, target) && UIManager::instance)
        UIManager::instance->ClearSelectedPlayerBattleCard();
}
