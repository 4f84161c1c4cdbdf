#pragma once
// The rules of a battle on the table: dealing, the computer's placements, the reveal, attacks with
// the first-fight resolution of hidden cards, the ability pass and turn switches. It reaches the
// board only through two seams: the table (BattleTable: cards in slots and hands, dealing,
// placing, removing) and the requests (BattleRequests: what must be shown). So the same rules run
// under the game's board and in a rules-only battle.
//
// Sections: match state · decisions · queries · deal · placements · reveal · attack · turn ·
// abilities · text
//
// Where rule state changes: only in these operations, never in what the requests show. Damage
// is recorded as pending by the combat rule and subtracted as soon as the attack's outcome has
// been posted; a survivor falls asleep right after it is asked to go down; a card leaves its slot
// (BattleTable::Remove) right after it is asked to leave. So a run without a queue meets the same
// state at every decision as one whose queue still plays.
//
// The shared source MyExtensions::Random() also serves presentation: a flip's slide sound and a
// slot machine's spinning numbers are drawn here, when their request is made, and carried in it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rules/BattleChoices.h"
#include "rules/BattleDecision.h"
#include "rules/BattleRequests.h"
#include "rules/BattleTable.h"
#include "rules/PlayerState.h"
#include "rules/Tag.h"

class BattleCore {
public:
    BattleCore(BattleTable& table, BattleRequests& requests) : table(table), requests(requests) { }

    // match state, given by whoever runs the match
    bool IsTutorial = false;         // the tutorial: its opponent counts as placed
    bool EnemyCardsRevealed = false; // the opponent's cards are face up and lend their abilities

    [[nodiscard]] BattleTable& Table() const { return table; }
    [[nodiscard]] BattleRequests& Requests() const { return requests; }

    // decisions: the rules' side of the one road. The game's door (BattleActions) and the
    // rules-only battle both come through Place and Attack, and so do the computer's choices.
    // Told of every decision not received from the other device, checked and not yet applied.
    std::function<void(const BattleDecision&)> Announce;
    // Why the decision would be refused on the table as it is now; empty when it stands.
    [[nodiscard]] std::string PlaceRefusal(BattleSide side, int32_t handIndex, Tag slot) const;
    [[nodiscard]] std::string AttackRefusal(BattleSide side, Tag attacker, Tag defender, DecisionSource source) const;
    // The first awake Scratching Post of the side's row, which a human's attack on that row must
    // take; None when there is none.
    [[nodiscard]] Tag ScratchingPostOf(BattleSide side) const;
    // Checks the placement and refuses it with a logged reason (returned; empty when placed). Else
    // announces it, runs `checked`, moves the card (a human's hand closes its gap) and, for a
    // human's, runs the ability pass; the computer's pass is a game message of its own.
    std::string Place(BattleSide side, int32_t handIndex, Tag slot, DecisionSource source, PlacementLook look,
                      const std::function<void()>& checked = {});
    // Checks the attack and refuses it with a logged reason (returned; empty when played). Else
    // announces it, asks for its wind-up (a drag has raised its own card: only the target rises;
    // otherwise both rise with the arrow between them) and plays it (AttackBattleCard).
    std::string Attack(BattleSide side, Tag attacker, Tag defender, DecisionSource source);

    // queries
    [[nodiscard]] bool ArePlayerBattleCardsPlaced() const; // all three slots, or an empty hand
    [[nodiscard]] bool AreEnemyBattleCardsPlaced() const;
    [[nodiscard]] bool AreAnyBattleCardsPlaced(bool enemy) const;
    // A battle card of that side that is not asleep, so that side has something to attack with.
    [[nodiscard]] bool AreAnyBattleCardsAwake(bool enemy) const;
    [[nodiscard]] bool IsBattleCardExhausted(Tag cardTag) const;
    [[nodiscard]] BattleSlots BattleSlotCards() const;
    // hand, battle slots and both piles; 0 means that side has lost
    [[nodiscard]] int32_t TotalCardCount(const PlayerState& p) const;
    // A card of either pile settles it without looking at the table; the enemy is tested first, so
    // when both are out the local side wins. Empty while both still have cards.
    enum class Outcome : int32_t { None = 0, PlayerWon = 1, EnemyWon = 2 };
    [[nodiscard]] Outcome BattleOutcome() const;

    // deal
    // Up to amount cards into the hand, until it holds HAND_MAX_COUNT or the piles run out,
    // staggered 0.2 s.
    void FillHand(PlayerState& p, int32_t amount);

    // placements
    // The hand index the computer places next: one draw from the shared source, even for an empty
    // hand. Any other index is returned as it is.
    [[nodiscard]] int32_t ChooseHandIndex(const PlayerState& p, int32_t index) const;
    // p's hand cards into the empty slots of its own row, each chosen at random; face down ones
    // staggered. Computer decisions, through Place.
    void PlaceAIBattleCards(const PlayerState& p, float delay, bool faceUp, bool synchronous);
    // The tutorial's opening card into the middle enemy slot, face up, keeping its hand state.
    void PlaceAIFirstHandBattleCards(float delay, bool synchronous);

    // reveal: the opponent's cards turn face up, the last flip holding the queue
    void RevealEnemyCards();

    // attack
    // An empty slot on either side is refused with a logged error and changes nothing.
    void AttackBattleCard(Tag attackerCardTag, Tag victimCardTag);
    // The computer's attack for this turn, through Attack.
    void PlayBattleMove();

    // turn
    // Sleeping cards count down, woken ones go home; the turn passes. Returns whose turn it is now.
    PlayerState* SwitchPlayerTurn(PlayerState* current);

    // abilities
    void ProcessAbilityCards();

    // text
    [[nodiscard]] std::string BoardText(int32_t destroyedCards) const;

private:
    void ResolveHiddenCard(Tag source, Tag target);
    void QueueAttackOutcome(Tag slot);
    void SurvivorOrDeath(Tag slot, float survivorDelay, bool wasAsleep);
    void ProcessExhaustedCard(Tag slot);
    [[nodiscard]] PlayerState* OwnerOf(Tag slot) const;
    [[nodiscard]] bool AllOccupied(bool enemy) const;

    BattleTable& table;
    BattleRequests& requests;
    struct PassLists {
        std::vector<Card*> playerCards, enemyCards;
        std::vector<Tag> playerTags, enemyTags;
        std::vector<CardSuit> playerEffects, enemyEffects;
    };
    PassLists passLists; // the ability pass's, kept between passes
};
