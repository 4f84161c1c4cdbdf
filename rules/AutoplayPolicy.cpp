/*
 * Picks a placement or an attack for a side by plain scoring, without changing a card or drawing a
 * random number. ChooseAttack rates the allowed pairs of attacker and victim with Score. Playing
 * to lose is the same search with the sign of the rating turned.
 */
#include "rules/AutoplayPolicy.h"

#include "rules/BoardSlots.h"

namespace {

constexpr int32_t UnknownValue = 5; // what an unrevealed value is guessed to be

int32_t Seen(int32_t value)
{
    return value == Card::HiddenValue ? UnknownValue : value;
}

} // namespace

// Attack 7 on an awake 4/6 gives 100 + 4 + 6 = 110 and no blow back. Attack 5 with health 5 on an
// awake 5/5 gives 110 - (60 + 5) = 45, as both fall. Attack 3 with health 5 on an awake victim
// with attack 7 gives -(60 + 3) = -63.
int32_t AutoplayPolicy::Score(const Card& a, const Card& v)
{
    const int32_t attack = Seen(a.CurrentAttack());
    // Damage still pending counts as already taken.
    const int32_t health = Seen(a.CurrHealth()) - a.PendingDamage();
    const int32_t victimAttack = v.Exhausted() ? 0 : Seen(v.CurrentAttack());
    const int32_t victimHealth = Seen(v.CurrHealth()) - v.PendingDamage();
    int32_t score = 0;
    if (attack >= victimAttack) {
        score += attack >= victimHealth ? 100 + victimAttack + victimHealth : attack;
    }
    const bool struckBack = !v.Exhausted() && victimAttack >= attack;
    if (struckBack) {
        score -= victimAttack >= health ? 60 + attack : victimAttack;
    }
    return score;
}

std::optional<AutoplayPolicy::Placement> AutoplayPolicy::ChoosePlacement(const std::vector<const Card*>& hand,
                                                                         const std::array<bool, 3>& slotOpen, bool weakest)
{
    std::optional<Tag> slot;
    for (std::size_t i = 0; i < 3; ++i) {
        if (slotOpen[i]) {
            slot = BoardSlots::PlayerBattleTags[i];
            break;
        }
    }
    if (!slot) {
        return std::nullopt;
    }
    int32_t best = -1;
    // Low enough for negated attacks to beat it: with weakest set, 3 and 8 become -3 and -8, and
    // the 3 wins.
    int32_t bestAttack = -1000;
    for (std::size_t i = 0; i < hand.size(); ++i) {
        if (hand[i] == nullptr) {
            continue;
        }
        const int32_t attack = Seen(hand[i]->CurrentAttack()) * (weakest ? -1 : 1);
        if (attack > bestAttack) {
            bestAttack = attack;
            // Null entries keep their place in the count, so the index fits the list the caller
            // offered.
            best = static_cast<int32_t>(i);
        }
    }
    if (best < 0) {
        return std::nullopt;
    }
    return Placement{best, *slot};
}

std::optional<AutoplayPolicy::Attack> AutoplayPolicy::ChooseAttack(const BattleSlots& slots, const std::array<bool, 3>& canAttack,
                                                                   bool worst)
{
    // With an awake post found, the loop below passes over every other victim.
    Tag scratcher = Tag::None;
    for (std::size_t i = 0; i < 3; ++i) {
        const Card* c = slots.Enemy[i];
        if (c != nullptr && c->Suit == CardSuit::ScratchingPost && !c->Exhausted()) {
            scratcher = BoardSlots::EnemyBattleTags[i];
            break;
        }
    }
    std::optional<Attack> best;
    int32_t bestScore = -100000;
    for (std::size_t a = 0; a < 3; ++a) {
        const Card* ac = slots.Player[a];
        if (!canAttack[a] || ac == nullptr || ac->Exhausted()) {
            continue;
        }
        for (std::size_t v = 0; v < 3; ++v) {
            const Tag victim = BoardSlots::EnemyBattleTags[v];
            if (scratcher != Tag::None && victim != scratcher) {
                continue;
            }
            const Card* vc = slots.Enemy[v];
            if (vc == nullptr) {
                continue;
            }
            const int32_t score = Score(*ac, *vc) * (worst ? -1 : 1);
            if (score > bestScore) {
                bestScore = score;
                best = Attack{BoardSlots::PlayerBattleTags[a], victim};
            }
        }
    }
    return best;
}
