/*
 * Hands a player's counting, dealing and attack calls on to the shared battle core, and bridges
 * from a hand index to the card object that the UI manager lists for that hand.
 */
#include "rules/battle/Player.h"

#include <vector>

#include "board/CardExtensions.h"
#include "board/UIManager.h"
#include "engine/GameObject.h"
#include "flow/BattleActions.h"
#include "rules/ArgumentExceptions.h"
#include "rules/BoardSlots.h"
#include "rules/battle/GameBoard.h"

#include <fmt/format.h>

int32_t Player::TotalCardCount() const
{
    return GameBoard::Core().TotalCardCount(*this);
}

void Player::FillHand(int32_t amount)
{
    GameBoard::Core().FillHand(*this, amount);
}

CardExtensions* Player::GetHandMove(int32_t index) const
{
    // The index is settled before the UI check, so a draw for -1 takes place even when the result
    // is null.
    index = GameBoard::Core().ChooseHandIndex(*this, index);
    if (UIManager::instance == nullptr) {
        return nullptr;
    }
    const std::vector<GameObject*> hand = UIManager::instance->GetHandInstances(*this);
    // An empty hand has size 0, so no index passes; with three cards, 0 to 2 pass and 3 gives
    // null.
    if (index < 0 || index >= static_cast<int32_t>(hand.size())) {
        return nullptr;
    }
    return hand[static_cast<std::size_t>(index)]->GetComponent<CardExtensions>();
}

void Player::PlayBattleMove()
{
    if (GameBoard::instance != nullptr) {
        GameBoard::instance->PlayBattleMove();
    }
}

void Player::PlayMultiplayerMove(int32_t cardIndexInHand, int32_t cardIndexOnBoard, bool faceUp)
{
    // Checked first, so a bad slot throws before any tag is formed or move placed.
    if (cardIndexOnBoard < 0 || cardIndexOnBoard > 2) {
        throw ArgumentException(fmt::format("Unknown index for card on board: {0}", cardIndexOnBoard), "");
    }
    // the opponent's move takes the road of every received move
    BattleActions::Place(BattleSide::Enemy, cardIndexInHand, BoardSlots::BattleTag(true, cardIndexOnBoard),
                         DecisionSource::Received, {AnimationType::CardSlide, 0.0f, false, faceUp, true});
}
