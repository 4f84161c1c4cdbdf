#pragma once
// The battle core's view of the table: who sits on each side, which card stands in a battle slot,
// the cards of a side's hand, and the three changes the rules make to them (dealing a card,
// placing a hand card in a slot, taking a card off the board). The game's board answers from its
// card objects (rules/battle/BoardTable); a rules-only battle keeps plain lists (RulesOnlyTable).
//
// Precondition of every change: the rules have already posted what must be shown of it, or pass
// it along (a deal's and a placement's own movement).

#include <cstdint>
#include <memory>

#include "rules/Card.h"
#include "rules/PlayerState.h"
#include "rules/Tag.h"

// How a placed card travels to its slot.
struct PlacementLook {
    bool Flip = false;         // turned over on its way (else it slides)
    bool FaceUp = true;        // rests face up
    float Delay = 0.0f;        // seconds before it starts
    bool Synchronous = false;  // holds the queue until it arrives
    bool MarkInBattle = true;  // counts as an enemy battle card from now on (the tutorial's opening card does not)
    bool CloseGap = false;     // the hand's later cards move up one slot behind it
    int32_t SlideSound = 0;    // which slide sound a flip plays (0 or 1), drawn when it was asked for
};

class BattleTable {
public:
    virtual ~BattleTable() = default;

    // sides
    [[nodiscard]] virtual PlayerState* Side(bool enemy) const = 0; // null before a match

    // slots
    [[nodiscard]] virtual Card* CardIn(Tag slot) const = 0; // null for an empty slot or no battle tag

    // hands, in hand-slot order; a hand may have gaps (the computer places from anywhere), which the
    // order skips
    [[nodiscard]] virtual int32_t HandCount(bool enemy) const = 0;
    [[nodiscard]] virtual Card* HandCard(bool enemy, int32_t index) const = 0; // null outside the hand

    // changes
    // Into the first free hand slot, coming from the side's deck after delay seconds; the local
    // side's cards turn face up on the way, playing slide sound slideSound.
    virtual void Deal(bool enemy, const std::shared_ptr<Card>& card, float delay, int32_t slideSound) = 0;
    // The hand card at handIndex into the battle slot `slot`; an index outside the hand does nothing.
    virtual void Place(bool enemy, int32_t handIndex, Tag slot, const PlacementLook& look) = 0;
    // The card leaves its slot at once: the slot reads empty from now on, while what shows its
    // going (a move off the board, a slide home) may still be playing.
    virtual void Remove(Tag slot) = 0;
};
