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

// A drag released after the own time-out was sent would make a move the other device never sees.
bool OutOfTime(BattleSide side)
{
    return side == BattleSide::Player && BoardManager::instance && BoardManager::instance->PlayerOutOfTime;
}

std::shared_ptr<Player> PlayerOf(BattleSide side)
{
    GameBoard* board = GameBoard::instance;
    if (!board) return nullptr;
    return IsEnemy(side) ? board->Enemy : board->Player;
}

void Refuse(const char* what, BattleSide side, DecisionSource source, const std::string& reason)
{
    // a received move that does not fit this board means the devices have drifted or the peer is wrong
    const std::string text = fmt::format("{0} refused ({1}, {2}): {3}", what, side, source, reason);
    if (source == DecisionSource::Received) Log::Error(text);
    else Log::Warning(text);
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

// ---- checks: the battle core's, so the rules-only battle checks every decision alike

std::string BattleActions::PlaceRefusal(BattleSide side, int32_t handIndex, Tag slot)
{
    if (!UIManager::instance || !GameBoard::instance) return "no match on the board";
    if (OutOfTime(side)) return "the player's time has run out";
    return GameBoard::Core().PlaceRefusal(side, handIndex, slot);
}

std::string BattleActions::AttackRefusal(BattleSide side, Tag attacker, Tag defender, DecisionSource source)
{
    if (!UIManager::instance || !GameBoard::instance) return "no match on the board";
    if (OutOfTime(side)) return "the player's time has run out";
    return GameBoard::Core().AttackRefusal(side, attacker, defender, source);
}

Tag BattleActions::ScratchingPostOf(BattleSide side)
{
    return GameBoard::Core().ScratchingPostOf(side);
}

// ---- placing

bool BattleActions::Place(BattleSide side, int32_t handIndex, Tag slot, DecisionSource source, const CardArrival& arrival)
{
    if (!UIManager::instance || !GameBoard::instance) {
        Refuse("Placement", side, source, "no match on the board");
        return false;
    }
    PlacementLook look;
    look.Flip = arrival.Animation != AnimationType::CardSlide;
    look.FaceUp = arrival.FaceUp;
    look.Delay = arrival.Delay;
    look.Synchronous = arrival.Synchronous;
    look.MarkInBattle = arrival.MarkInBattle;
    const std::string refusal = GameBoard::Core().Place(side, handIndex, slot, source, look, [side, handIndex, source] {
        // as the sender's finger did: the deal's travel may not have started yet and would carry
        // the placed card back to the hand
        if (source != DecisionSource::Received) return;
        const std::shared_ptr<Player> owner = PlayerOf(side);
        const std::vector<GameObject*> hand = UIManager::instance->GetHandInstances(*owner);
        GameObject* card = hand[static_cast<size_t>(handIndex)];
        if (card->scene()) card->scene()->Tweens().Kill(card);
    });
    if (!refusal.empty()) return false;
    // the phase machine waits while the player places; let it look at the board again
    if (source == DecisionSource::Local && BoardManager::instance) BoardManager::instance->UnfreezeFixedUpdate();
    return true;
}

// ---- attacking

bool BattleActions::Attack(BattleSide side, Tag attacker, Tag defender, DecisionSource source)
{
    UIManager* ui = UIManager::instance;
    if (!ui || !GameBoard::instance) {
        Refuse("Attack", side, source, "no match on the board");
        return false;
    }
    GameObject* defenderObj = ui->GetBattleCardInstance(defender);
    try {
        if (!GameBoard::Core().Attack(side, attacker, defender, source).empty()) return false;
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
