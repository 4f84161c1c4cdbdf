#include "flow/BattleActions.h"

#include "board/CardExtensions.h"
#include "board/CardFrontExtension.h"
#include "board/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "flow/AnimationHelper.h"
#include "flow/BoardManager.h"
#include "rules/BoardSlots.h"
#include "rules/CardHighlightColor.h"
#include "rules/CardSuit.h"
#include "rules/InsufficientCardsException.h"
#include "rules/battle/GameBoard.h"
#include "rules/battle/Player.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

namespace {

bool IsEnemy(BattleSide side)
{
    return side == BattleSide::Enemy;
}

std::shared_ptr<Player> PlayerOf(BattleSide side)
{
    GameBoard* board = GameBoard::instance;
    if (!board) return nullptr;
    return IsEnemy(side) ? board->Enemy : board->Player;
}

const Card* CardIn(Tag slot)
{
    UIManager* ui = UIManager::instance;
    return ui ? ui->GetBattleCardInstanceCard(slot).get() : nullptr;
}

std::string SlotText(Tag slot)
{
    return slot == Tag::None ? std::string("no slot") : ToString(slot);
}

void Refuse(const char* what, BattleSide side, DecisionSource source, const std::string& reason)
{
    // a received move that does not fit this board means the devices have drifted or the peer is wrong
    const std::string text = fmt::format("{0} refused ({1}, {2}): {3}", what, side, source, reason);
    if (source == DecisionSource::Received) Log::Error(text);
    else Log::Warning(text);
}

void Announce(const BattleDecision& decision)
{
    if (decision.Source != DecisionSource::Received) BattleActions::OnLocalDecision.Invoke(decision);
}

std::string CardText(Tag t)
{
    const Card* card = CardIn(t);
    return card ? card->ToString() : std::string("null");
}

// The requests that show an attack coming: the drag has raised its own card and drawn the arrow
// under the finger, so only the target rises; a received or computer attack shows both cards
// rising and the arrow between them.
void QueueAttackWindUp(UIManager& ui, Tag attacker, Tag defender, DecisionSource source)
{
    GameObject* defenderObj = ui.GetBattleCardInstance(defender);
    if (source == DecisionSource::Local) {
        AnimationHelper::QueueAnimateBattleCardUp(defenderObj, static_cast<int>(CardHighlightColor::Yellow), true);
        return;
    }
    CardExtensions* attackerView = ui.GetBattleCardInstanceCardExtensions(attacker);
    GameObject* attackerObj = attackerView->gameObject();
    AnimationHelper::QueueAnimateBattleCardUp(attackerObj, CardHighlightColor::Red, true);
    AnimationHelper::QueueArrow(attackerView->CardFront ? attackerView->CardFront->gameObject() : attackerObj, defenderObj);
    AnimationHelper::QueueAnimateBattleCardUp(defenderObj, CardHighlightColor::Red, true);
}

} // namespace

// ---- the announcement

int BattleDecisionEvent::Add(Handler h)
{
    const int id = next++;
    handlers.emplace_back(id, std::move(h));
    return id;
}

void BattleDecisionEvent::Remove(int id)
{
    std::erase_if(handlers, [id](const auto& entry) { return entry.first == id; });
}

void BattleDecisionEvent::Invoke(const BattleDecision& decision) const
{
    const auto copy = handlers; // a handler may subscribe or leave
    for (const auto& [id, handler] : copy)
        if (handler) handler(decision);
}

// ---- checks

std::string BattleActions::PlaceRefusal(BattleSide side, int32_t handIndex, Tag slot)
{
    UIManager* ui = UIManager::instance;
    const std::shared_ptr<Player> owner = PlayerOf(side);
    if (!ui || !GameBoard::instance || !owner) return "no match on the board";
    if (!BoardSlots::IsBattleTag(slot, IsEnemy(side)))
        return fmt::format("{0} is not a battle slot of the {1} side", SlotText(slot), side);
    const size_t handSize = ui->GetHandInstances(*owner).size();
    if (handIndex < 0 || static_cast<size_t>(handIndex) >= handSize)
        return fmt::format("hand index {0} is outside the hand of {1} cards", handIndex, handSize);
    if (ui->GetBattleCardInstance(slot)) return fmt::format("{0} already holds a card", slot);
    return {};
}

std::string BattleActions::AttackRefusal(BattleSide side, Tag attacker, Tag defender, DecisionSource source)
{
    if (!UIManager::instance || !GameBoard::instance || !PlayerOf(side)) return "no match on the board";
    if (!BoardSlots::IsBattleTag(attacker, IsEnemy(side)))
        return fmt::format("{0} is not a battle slot of the {1} side", SlotText(attacker), side);
    if (!BoardSlots::IsBattleTag(defender, !IsEnemy(side)))
        return fmt::format("{0} is not a battle slot of the side under attack", SlotText(defender));
    const Card* attacking = CardIn(attacker);
    if (!attacking) return fmt::format("no card in {0} to attack with", attacker);
    if (attacking->Exhausted()) return fmt::format("the card in {0} is asleep", attacker);
    if (!CardIn(defender)) return fmt::format("no card in {0} to attack", defender);
    // the computer picks its targets by its own rules, which pass over Scratching Posts
    if (source != DecisionSource::Computer) {
        const Tag post = ScratchingPostOf(IsEnemy(side) ? BattleSide::Player : BattleSide::Enemy);
        if (post != Tag::None && post != defender)
            return fmt::format("the awake Scratching Post in {0} must be attacked, not {1}", post, defender);
    }
    return {};
}

Tag BattleActions::ScratchingPostOf(BattleSide side)
{
    for (const Tag t : BoardSlots::BattleTags(IsEnemy(side))) {
        const Card* card = CardIn(t);
        if (card && card->Suit == CardSuit::ScratchingPost && !card->Exhausted()) return t;
    }
    return Tag::None;
}

// ---- placing

bool BattleActions::Place(BattleSide side, int32_t handIndex, Tag slot, DecisionSource source, const CardArrival& arrival)
{
    if (const std::string refusal = PlaceRefusal(side, handIndex, slot); !refusal.empty()) {
        Refuse("Placement", side, source, refusal);
        return false;
    }
    UIManager* ui = UIManager::instance;
    GameBoard* board = GameBoard::instance;
    GameObject* card = ui->GetHandInstances(*PlayerOf(side))[static_cast<size_t>(handIndex)];
    CardExtensions* view = card->GetComponent<CardExtensions>();
    if (!view) {
        Refuse("Placement", side, source, fmt::format("the hand card at {0} has no card view", handIndex));
        return false;
    }
    Announce({BattleDecision::Kind::Place, side, source, handIndex, slot});

    const std::string vacated = card->name;
    // as the sender's finger did: the deal's travel may not have started yet and would carry the
    // placed card back to the hand
    if (source == DecisionSource::Received && card->scene()) card->scene()->Tweens().Kill(card);
    board->PlaceBattleCard(view, slot, arrival.Animation, arrival.Delay, arrival.Synchronous, arrival.FaceUp,
                           arrival.MarkInBattle);
    if (source == DecisionSource::Computer) return true; // its ability pass is a game message of its own

    // a human's hand closes its gap, so both devices name the remaining cards alike
    ui->CloseHandGap(IsEnemy(side), vacated);
    board->ProcessAbilityCards(); // abilities take account of the new card at once
    // the phase machine waits while the player places; let it look at the board again
    if (source == DecisionSource::Local && BoardManager::instance) BoardManager::instance->UnfreezeFixedUpdate();
    return true;
}

// ---- attacking

bool BattleActions::Attack(BattleSide side, Tag attacker, Tag defender, DecisionSource source)
{
    if (const std::string refusal = AttackRefusal(side, attacker, defender, source); !refusal.empty()) {
        Refuse("Attack", side, source, refusal);
        return false;
    }
    UIManager* ui = UIManager::instance;
    if (source == DecisionSource::Local) Log::Info("Attack: \tPlayer:{0} -> Enemy:{1}\n", CardText(attacker), CardText(defender));
    Announce({BattleDecision::Kind::Attack, side, source, -1, Tag::None, attacker, defender});

    QueueAttackWindUp(*ui, attacker, defender, source);
    GameObject* defenderObj = ui->GetBattleCardInstance(defender);
    try {
        GameBoard::instance->AttackBattleCard(attacker, defender);
    } catch (const InsufficientCardsException& e) {
        // the attack did not happen: the target goes down, the selection and the phase stay
        Log::Warning("Attack not played ({0}, {1}): {2}", side, source, e.what());
        AnimationHelper::QueueAnimateBattleCardDown(defenderObj, false, 0.0f, false);
        return false;
    }
    // the computer's phase has moved on already: the phase machine posted its attack and went on
    if (source == DecisionSource::Computer) return true;
    ui->PlayerCardSelected = Tag::None;
    ui->ShowPlayerCardsInPlayShimmer(false, Tag::None);
    ui->ShowEnemyCardsInPlayShine(false, Tag::None);
    if (BoardManager::instance) BoardManager::instance->ProgressGamePhases();
    return true;
}
