#pragma once
// The one road from a decision to the rules. Every decision of a match (a hand card placed in a
// battle slot, a battle card attacking an opposing one) enters here, whoever made it: the local
// player's drags, the opponent's moves received from the other device, the computer opponent and
// the tutorial's opponent. Each is checked against the board before anything changes, the same
// way on every device, and refused with a logged reason; one made on this device is announced
// after the check and before the board changes, so an announced placement names the hand
// position of the settled board; then the rule change, the requests that show it and the phase
// step follow, the same for every caller.
//
// When: the callers' business. The drags and the online receiver call from inside the effect of
// BoardManager::Decide (queue idle, the decision's phase); the computer's decisions come from
// their game messages, whose turn in the queue is their timing.
//
// Sections: sides and sources · the decision and its announcement · placing · attacking · checks

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "flow/AnimationType.h"
#include "rules/BattleDecision.h"
#include "rules/Tag.h"

// How a placed card travels to its slot; the computer and the tutorial choose their own.
struct CardArrival {
    AnimationType Animation = AnimationType::CardSlide;
    float Delay = 0.0f; // seconds before the card starts moving
    bool Synchronous = false;
    bool FaceUp = true;       // an opposing card arriving face down keeps its back up
    bool MarkInBattle = true; // the view's state and the placement's log line; the tutorial's opponent keeps neither
};

// Told of every decision made on this device, checked and not yet applied.
class BattleDecisionEvent {
public:
    using Handler = std::function<void(const BattleDecision&)>;
    int Add(Handler h); // an id for Remove
    void Remove(int id);
    void Invoke(const BattleDecision& decision) const;

private:
    std::vector<std::pair<int, Handler>> handlers;
    int next = 1;
};

class BattleActions {
public:
    static inline BattleDecisionEvent OnLocalDecision;

    // placing: the side's hand card at handIndex goes to the side's empty battle slot. False,
    // logged, when refused (nothing changed).
    static bool Place(BattleSide side, int32_t handIndex, Tag slot, DecisionSource source = DecisionSource::Local,
                      const CardArrival& arrival = {});

    // attacking: the side's awake battle card in `attacker` attacks the card in `defender`. False,
    // logged, when refused or when the rules could not play it (nothing changed then).
    static bool Attack(BattleSide side, Tag attacker, Tag defender, DecisionSource source = DecisionSource::Local);

    // checks: why the decision would be refused on the board as it is now; empty when it stands
    [[nodiscard]] static std::string PlaceRefusal(BattleSide side, int32_t handIndex, Tag slot);
    [[nodiscard]] static std::string AttackRefusal(BattleSide side, Tag attacker, Tag defender, DecisionSource source);
    // The first awake Scratching Post of the side's row, which a human's attack on that row must
    // take; None when there is none.
    [[nodiscard]] static Tag ScratchingPostOf(BattleSide side);
};
