/*
 * Records an attack and settles it by comparing the two cards' current attacks. PlayMove checks
 * and stores the moves, then hands the cards to Fight, which sets both results and books pending
 * damage without touching health. getOtherPlayer and ToString read what was stored.
 */
#include "rules/Round.h"

#include <fmt/format.h>

#include "rules/ArgumentExceptions.h"

namespace {

Card* CardOf(const std::optional<RoundMove>& move)
{
    return move ? move->BattleCard : nullptr;
}

std::string MoveText(const char* label, const std::optional<RoundMove>& move)
{
    const Card* card = CardOf(move);
    return fmt::format("{0}: {1} => {2}\n", label, move->Player != nullptr ? move->Player->Name() : std::string(),
                       card != nullptr ? card->ToString() : std::string());
}

} // namespace

void Round::PlayMove(std::optional<RoundMove> attacker, std::optional<RoundMove> victim)
{
    // Both checks come before the counter and the fields change, so a throw leaves the round and
    // RoundsPlayed as they were.
    if (CardOf(attacker) == nullptr) {
        throw ArgumentNullException("attacker");
    }
    if (CardOf(victim) == nullptr) {
        throw ArgumentNullException("victim");
    }
    if (attacker->Player != nullptr) {
        attacker->Player->RoundsPlayed += 1;
    }
    Attacker = attacker;
    Victim = victim;
    Fight(*CardOf(Attacker), *CardOf(Victim));
}

void Round::Fight(Card& attackerCard, Card& victimCard)
{
    // Both attacks are read before damage is booked, so neither strike can influence the other.
    // With awake cards, 3 against 2 books 3 on the victim alone, 2 against 2 books 2 on both, and
    // 1 against 3 gives ForcesSleep and books 3 on the attacker.
    const int32_t a = attackerCard.CurrentAttack();
    const int32_t v = victimCard.CurrentAttack();
    if (a >= v) {
        AttackerResult = RoundResultStatus::DealDamage;
        victimCard.AddPendingDamage(a);
    } else {
        AttackerResult = RoundResultStatus::ForcesSleep;
    }
    if (victimCard.ExhaustNum() <= 0) {
        if (v >= a) {
            VictimResponse = RoundResultStatus::DealDamage;
            attackerCard.AddPendingDamage(v);
        } else {
            VictimResponse = RoundResultStatus::NoAction;
        }
    } else if (a > 0 || a >= victimCard.CurrHealth()) {
        VictimResponse = RoundResultStatus::NoAction;
    } else {
        // A 0-attack card striking a sleeping one: both scratch, neither is hurt.
        VictimResponse = RoundResultStatus::DealDamage;
        attackerCard.AddPendingDamage(0);
    }
}

PlayerState* Round::getOtherPlayer(const PlayerState& exlude) const
{
    // Players are matched by id through Equals, not by address; the attacker's side is tested
    // first.
    const bool inAttacker = Attacker && Attacker->Player != nullptr && Attacker->Player->Equals(exlude);
    const bool inVictim = Victim && Victim->Player != nullptr && Victim->Player->Equals(exlude);
    if (inAttacker) {
        return Victim ? Victim->Player : nullptr;
    }
    if (inVictim) {
        return Attacker ? Attacker->Player : nullptr;
    }
    return nullptr;
}

std::string Round::ToString() const
{
    std::string text;
    if (Attacker) {
        text += MoveText("ATTACKER", Attacker);
    }
    if (Victim) {
        text += MoveText("VICTIM", Victim);
    }
    return text + fmt::format("AttackerResult: {0}VictimResponse: {1}", AttackerResult, VictimResponse);
}
