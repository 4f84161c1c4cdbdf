#pragma once
// One campaign battle played by the rules alone: the battle core over plain lists (RulesOnlyTable),
// nothing shown, no queue, no clock. It takes the steps of the phase machine's campaign match in
// its order (the deal, the computer's face-down placement, the initial setup, the reveal, the
// ability passes, attacks, turn switches, refills, game over) and plays the local side by the
// Autoplayer's policy (AutoplayPolicy), every decision through the core's one road. Seeded the
// same, it makes the same draws and writes the same rule log lines as the full run.
//
// Sections: table · battle

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "rules/BattleCore.h"
#include "rules/BattleRequests.h"
#include "rules/BattleTable.h"
#include "rules/Characters.h"
#include "rules/PlayerState.h"

// table: the slots and the hands as lists; a hand keeps its gaps as the board's hand slots do
class RulesOnlyTable : public BattleTable {
public:
    std::shared_ptr<PlayerState> Player;
    std::shared_ptr<PlayerState> Enemy;

    [[nodiscard]] PlayerState* Side(bool enemy) const override { return enemy ? Enemy.get() : Player.get(); }
    [[nodiscard]] Card* CardIn(Tag slot) const override;
    [[nodiscard]] int32_t HandCount(bool enemy) const override;
    [[nodiscard]] Card* HandCard(bool enemy, int32_t index) const override;
    void Deal(bool enemy, const std::shared_ptr<Card>& card, float delay, int32_t slideSound) override;
    void Place(bool enemy, int32_t handIndex, Tag slot, const PlacementLook& look) override;
    void Remove(Tag slot) override;

private:
    using Hand = std::array<std::shared_ptr<Card>, PlayerState::HAND_MAX_COUNT>;
    [[nodiscard]] int32_t HandSlotOf(bool enemy, int32_t index) const; // -1 outside the hand

    std::array<std::shared_ptr<Card>, 6> slots; // PlayerCard1-3, EnemyCard1-3
    std::array<Hand, 2> hands;                  // the local side's, the opponent's
    std::vector<std::shared_ptr<Card>> gone;    // kept while the battle lasts: rules may still hold them
};

struct RulesOnlyOutcome {
    Characters Opponent = Characters::None;
    bool Finished = false; // false: still going after MaxTurns (stuck)
    bool PlayerWon = false;
    int32_t Attacks = 0;     // by both sides
    int32_t Turns = 0;       // attack phases entered, both sides
    int32_t PlayerCards = 0; // each side's TotalCardCount when the battle ended
    int32_t EnemyCards = 0;
};

class RulesOnlyBattle {
public:
    static constexpr int32_t MaxTurns = 2000; // far beyond any battle that ends
    static constexpr const char* PlayerName = "Agent Alfie"; // the campaign hero's name

    // A campaign opponent from Major_Mittens to Commander_Catrat; the tutorial's battle is
    // scripted by its conversations and is not played here.
    RulesOnlyOutcome Play(Characters opponent);

private:
    void DealAndSetUp(Characters opponent);
    void InitialSetup();
    void PlayerPlaces();
    void PlayerTurn();
    void EnemyTurn();
    [[nodiscard]] bool Over();

    RulesOnlyTable table;
    NoBattleRequests requests;
    BattleCore core{table, requests};
    PlayerState* current = nullptr; // whose turn it is
    RulesOnlyOutcome outcome;
};
