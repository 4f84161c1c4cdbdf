#pragma once
// The battle core's requests on the game's board: each becomes animation requests (and the odd
// immediate redraw) for the card object in the slot it names, posted to the message queue.

#include "rules/BattleRequests.h"

class BoardRequests : public BattleRequests {
public:
    void Raise(Tag slot, CardHighlightColor outline, bool synchronous) override;
    void Arrow(Tag attacker, Tag target) override;
    void Scratch(Tag slot, const PlayerState* owner) override;
    void ValueUpdate(Tag slot) override;
    void LeaveBoard(Tag slot, const PlayerState* owner, int32_t ownerCardCount) override;
    void Lower(Tag slot, float delay, bool sleepMark) override;
    void SlotMachineReveal(Tag slot, const SlotMachineDigits& digits) override;
    void FlashReveal(Tag slot) override;
    void Redraw(Tag slot) override;
    void GoHome(Tag slot, bool enemy) override;
    void TurnBanner(bool enemyTurn) override;
    void Flip(Tag slot, float delay, bool synchronous, int32_t slideSound) override;
    void HandShimmer() override;
};
