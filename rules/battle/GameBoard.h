#pragma once
// The two players of a match, whose turn it is, and the rules that involve the battle slots:
// attacks, the first-fight resolution of hidden cards, the ability pass, turn switches that wake
// sleeping cards and send them home, and the computer's card placement. Every visible consequence
// is posted to the message queue in the order the rules produce it.
//
// Sections: players · slots · attack · turn · abilities · computer opponent · placement · text
//
// Slots are named by their card tags (PlayerCard1-3, EnemyCard1-3, BoardSlots) and reached through
// the board registry; an attack's two tags must name occupied slots. The board reads no other
// component's state: whether the match is the tutorial and whether the opponent's cards have been
// revealed are given to it (IsTutorial, EnemyCardsRevealed).

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Ref.h"
#include "engine/SingleInstance.h"
#include "flow/AnimationType.h"
#include "rules/BattleChoices.h"
#include "rules/CardDeck.h"
#include "rules/CardSuit.h"
#include "rules/Tag.h"
#include "rules/battle/Player.h"

class CardExtensions;
class GameObject;

class GameBoard : public SingleInstance<GameBoard> {
public:
    // players
    std::shared_ptr<::Player> Player;        // the local side
    std::shared_ptr<::Player> Enemy;         // the computer or the remote human
    std::shared_ptr<::Player> CurrentPlayer; // whose turn it is; null before the first turn and after a match
    CardDeck destroyedCards;                 // nothing is added; only counted in the board's text

    // match state, given by the phase machine that runs the match
    bool IsTutorial = false;         // the tutorial: its opponent counts as placed
    bool EnemyCardsRevealed = false; // the opponent's cards are face up and lend their abilities

    void Awake() override;

    [[nodiscard]] std::vector<std::shared_ptr<::Player>> Players() const { return {Player, Enemy}; }
    void NewCampaign() const; // NotEnoughPlayersException with fewer than two players
    void ReplaceAIPlayer(std::shared_ptr<::Player> p) { Enemy = std::move(p); }
    [[nodiscard]] bool IsGameOver() const;
    // The player with more cards in its piles; null when they are level.
    [[nodiscard]] std::shared_ptr<::Player> CurrentlylWinningPlayer() const;

    // slots
    [[nodiscard]] bool ArePlayerBattleCardsPlaced() const;
    [[nodiscard]] bool AreEnemyBattleCardsPlaced() const;
    [[nodiscard]] bool AreAnyEnemyBattleCardsPlaced() const;
    [[nodiscard]] bool AreAnyBattleCardsPlaced(bool enemy) const;
    // A battle card of that side that is not asleep, so that side has something to attack with.
    [[nodiscard]] bool AreAnyBattleCardsAwake(bool enemy) const;
    [[nodiscard]] bool IsBattleCardExhausted(Tag cardTag) const; // the slot must hold a card
    [[nodiscard]] BattleSlots BattleSlotCards() const;

    // attack
    // An empty slot on either side is refused with a logged error and changes nothing.
    void AttackBattleCard(Tag attackerCardTag, Tag victimCardTag);
    void ProcessSpecialCards(const std::shared_ptr<::Player>& sourcePlayer, CardExtensions* source,
                             const std::shared_ptr<::Player>& targetPlayer, CardExtensions* target);

    // turn
    void SwitchPlayerTurn();
    void ProcessExhaustedCard(const std::shared_ptr<::Player>& p, CardExtensions* ce);

    // abilities
    void ProcessAbilityCards();
    void processAbilityCards_ApplyEffectToAllCards(const std::vector<CardSuit>& applyEffects,
                                                   const std::vector<CardExtensions*>& cards);

    // computer opponent
    void PlaceAIBattleCards(const std::shared_ptr<::Player>& p, float delay, bool faceUp, bool synchronous);
    void PlaceAIFirstHandBattleCards(float delay, bool faceUp, bool synchronous);
    [[nodiscard]] Tag GetMaxEnemyBattleCard() const { return BattleChoices::GetMaxEnemyBattleCard(BattleSlotCards()); }
    [[nodiscard]] Tag GetMinEnemyBattleCard(bool includeExhausted) const
    {
        return BattleChoices::GetMinEnemyBattleCard(BattleSlotCards(), includeExhausted);
    }
    [[nodiscard]] Tag GetMaxPlayerBattleCard(bool includeExhausted, int32_t lessThanValue) const
    {
        return BattleChoices::GetMaxPlayerBattleCard(BattleSlotCards(), includeExhausted, lessThanValue);
    }
    [[nodiscard]] Tag GetMaxExhaustedPlayerBattleCard(int32_t lessThanValue) const
    {
        return BattleChoices::GetMaxExhaustedPlayerBattleCard(BattleSlotCards(), lessThanValue);
    }
    [[nodiscard]] static bool IsAbilityCard(const Card* c) { return BattleChoices::IsAbilityCard(c); }
    // The computer's attack; Player::PlayBattleMove lands here.
    void PlayBattleMove();

    // ==== placement ==============================================================================
    // The rule change of a placement, on either side: the hand card becomes the battle card of
    // slotTag (its tag and name, under the card-instance parent) and is shown travelling there (an
    // opposing card to the slot's pose, face down keeping its back up). markInBattle sets the
    // view's state (and logs an opposing placement). Reached only through BattleActions::Place,
    // which checks the decision first: slotTag is an empty battle slot of the card's owner.
    void PlaceBattleCard(CardExtensions* view, Tag slotTag, AnimationType animation, float delay, bool synchronous, bool faceUp,
                         bool markInBattle);
    // ==== end of placement =======================================================================

    // text
    [[nodiscard]] std::string ToString() const;

private:
    void QueueAttackOutcome(GameObject* cardObj, const std::shared_ptr<::Player>& owner);
    void QueueSurvivorOrDeath(CardExtensions* view, const std::shared_ptr<::Player>& owner, float survivorDelay);
    GameObject* SlotMarker(Tag slotTag, bool faceUp); // the destination a placement slides or flips to

    std::map<std::pair<Tag, bool>, Ref<GameObject>> slotMarkers;
};
