#pragma once
// What the battle core asks to be shown, in the order the rules produce it: scratches, value
// updates, cards leaving, lowering and sleep marks, reveals, flips, the turn banner. The game's
// board turns each into animation requests on the message queue (rules/battle/BoardRequests); a
// rules-only battle shows nothing. Nothing shown may change rule state: every rule change is made
// by the core itself, before or after it asks.
//
// Cards are named by their battle slot, read by the board when the request is made.

#include <array>
#include <cstdint>

#include "rules/CardHighlightColor.h"
#include "rules/PlayerState.h"
#include "rules/Tag.h"

class BattleRequests {
public:
    static constexpr int SlotMachineSteps = 25;
    using SlotMachineDigits = std::array<int32_t, SlotMachineSteps>; // the numbers a slot machine spins through, 1-8

    virtual ~BattleRequests() = default;

    // attack
    virtual void Raise(Tag slot, CardHighlightColor outline, bool synchronous) = 0;
    virtual void Arrow(Tag attacker, Tag target) = 0;
    virtual void Scratch(Tag slot, const PlayerState* owner) = 0;
    virtual void ValueUpdate(Tag slot) = 0; // shows the card's values as they are when it plays
    // Off the board (then destroyed), with the owner's card count as it stands after it.
    virtual void LeaveBoard(Tag slot, const PlayerState* owner, int32_t ownerCardCount) = 0;
    // A survivor goes down; with sleepMark it shows that it has fallen asleep.
    virtual void Lower(Tag slot, float delay, bool sleepMark) = 0;
    virtual void SlotMachineReveal(Tag slot, const SlotMachineDigits& digits) = 0;
    virtual void FlashReveal(Tag slot) = 0;

    // values shown at once: an ability pass changed the card's effects
    virtual void Redraw(Tag slot) = 0;

    // turn
    virtual void GoHome(Tag slot, bool enemy) = 0; // slides to its owner's deck, then is destroyed
    virtual void TurnBanner(bool enemyTurn) = 0;   // the banner, the camera and the hand's highlight

    // placement
    virtual void Flip(Tag slot, float delay, bool synchronous, int32_t slideSound) = 0; // the reveal turns it face up
    virtual void HandShimmer() = 0; // the local hand is ready to play from
};

// What a battle without a board shows: nothing (the rules-only run, a board not yet built).
class NoBattleRequests : public BattleRequests {
public:
    void Raise(Tag, CardHighlightColor, bool) override { }
    void Arrow(Tag, Tag) override { }
    void Scratch(Tag, const PlayerState*) override { }
    void ValueUpdate(Tag) override { }
    void LeaveBoard(Tag, const PlayerState*, int32_t) override { }
    void Lower(Tag, float, bool) override { }
    void SlotMachineReveal(Tag, const SlotMachineDigits&) override { }
    void FlashReveal(Tag) override { }
    void Redraw(Tag) override { }
    void GoHome(Tag, bool) override { }
    void TurnBanner(bool) override { }
    void Flip(Tag, float, bool, int32_t) override { }
    void HandShimmer() override { }
};
