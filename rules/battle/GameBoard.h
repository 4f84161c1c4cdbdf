#pragma once
// The two players of a match, whose turn it is, and the rules that involve the battle slots:
// attacks, the first-fight resolution of hidden cards, the ability pass, turn switches that wake
// sleeping cards and send them home, and the computer's card placement. The rule bodies are the
// battle core's (rules/BattleCore), reached through the board's table (board/BoardTable: the card
// objects by tag) and requests (board/BoardRequests: animation requests on the message queue);
// these operations forward to it.
//
// Sections: players · core · slots · attack · turn · abilities · computer opponent · text
//
// Slots are named by their card tags (PlayerCard1-3, EnemyCard1-3, BoardSlots). The board reads
// no other component's state: whether the match is the tutorial and whether the opponent's cards
// have been revealed are given to it (IsTutorial, EnemyCardsRevealed).

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/SingleInstance.h"
#include "rules/BattleChoices.h"
#include "rules/BattleCore.h"
#include "rules/CardDeck.h"
#include "rules/CardSuit.h"
#include "rules/Tag.h"
#include "rules/battle/Player.h"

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

    // core
    // The battle core over the installed seams, with this board's match state when there is one.
    // Until the board installs its seams (the registry does, board/BoardTable), the table is empty
    // and nothing is shown.
    [[nodiscard]] static BattleCore& Core();
    // The board's table and requests, and who is told of this device's decisions; the pointers
    // outlive every match (the board's are static).
    static void InstallSeams(BattleTable* table, BattleRequests* requests, std::function<void(const BattleDecision&)> announce);

    // slots
    [[nodiscard]] bool ArePlayerBattleCardsPlaced() const { return Core().ArePlayerBattleCardsPlaced(); }
    [[nodiscard]] bool AreEnemyBattleCardsPlaced() const { return Core().AreEnemyBattleCardsPlaced(); }
    [[nodiscard]] bool AreAnyEnemyBattleCardsPlaced() const { return AreAnyBattleCardsPlaced(true); }
    [[nodiscard]] bool AreAnyBattleCardsPlaced(bool enemy) const { return Core().AreAnyBattleCardsPlaced(enemy); }
    // A battle card of that side that is not asleep, so that side has something to attack with.
    [[nodiscard]] bool AreAnyBattleCardsAwake(bool enemy) const { return Core().AreAnyBattleCardsAwake(enemy); }
    [[nodiscard]] bool IsBattleCardExhausted(Tag cardTag) const { return Core().IsBattleCardExhausted(cardTag); }
    [[nodiscard]] BattleSlots BattleSlotCards() const { return Core().BattleSlotCards(); }

    // attack
    // An empty slot on either side is refused with a logged error and changes nothing.
    void AttackBattleCard(Tag attackerCardTag, Tag victimCardTag) { Core().AttackBattleCard(attackerCardTag, victimCardTag); }

    // turn
    void SwitchPlayerTurn();

    // abilities
    void ProcessAbilityCards() { Core().ProcessAbilityCards(); }
    // The opponent's cards turn face up (the end of the initial setup); the last flip holds the queue.
    void RevealEnemyCards() { Core().RevealEnemyCards(); }

    // computer opponent
    void PlaceAIBattleCards(const std::shared_ptr<::Player>& p, float delay, bool faceUp, bool synchronous);
    void PlaceAIFirstHandBattleCards(float delay, bool /*faceUp*/, bool synchronous)
    {
        Core().PlaceAIFirstHandBattleCards(delay, synchronous);
    }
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
    void PlayBattleMove() { Core().PlayBattleMove(); }

    // text
    [[nodiscard]] std::string ToString() const { return Core().BoardText(destroyedCards.Count()); }

};
