#pragma once
// The record of one attack, and the combat rule. Damage is only recorded as pending damage on the
// cards; the battle core subtracts it once the attack's outcome has been posted.

#include <memory>
#include <optional>
#include <string>

#include "rules/Card.h"
#include "rules/RoundResultStatus.h"
#include "rules/RoundMove.h"

class Round {
public:
    std::optional<RoundMove> Attacker;
    std::optional<RoundMove> Victim;
    RoundResultStatus AttackerResult = RoundResultStatus::DealDamage;
    RoundResultStatus VictimResponse = RoundResultStatus::DealDamage;

    // ArgumentNullException "attacker" / "victim" when a move is absent or names no card.
    // Counts the attack for the attacker's player, then fights.
    void PlayMove(std::optional<RoundMove> attacker, std::optional<RoundMove> victim);

    // The combat rule on the two cards, read as they are now (a sleeping card attacks with 0): the
    // stronger attack strikes, equal attacks strike each other, a sleeping victim never strikes back.
    void Fight(Card& attackerCard, Card& victimCard);

    // The player of the other move; null when exclude is in neither.
    [[nodiscard]] PlayerState* getOtherPlayer(const PlayerState& exlude) const;

    [[nodiscard]] std::string ToString() const;
};
