/*
 * Picks the computer's attack by running one slot scan, Best, with different filters and scores.
 * ChooseAttack first looks for a strong attacker and an awake target with less health than it, and
 * otherwise falls back to a sleeping target or a weak attacker, partly by coin toss. Nothing here
 * changes a card; results are slot tags, which At turns back into cards.
 */
#include "rules/BattleChoices.h"

#include <optional>

#include "rules/BoardSlots.h"

namespace {

using BoardSlots::EnemyBattleTags;
using BoardSlots::PlayerBattleTags;

bool Awake(const Card& c)
{
    return c.ExhaustNum() <= 0;
}

// The slot whose card passes `accept` with the best score; `better(a, b)` is true when a beats b.
template <typename Accept, typename Score, typename Better>
Tag Best(const std::array<const Card*, 3>& cards, const std::array<Tag, 3>& tags, Accept accept, Score score, Better better)
{
    Tag best = Tag::None;
    // Starts empty instead of at a number, so the first accepted card wins whatever its score,
    // even an attack of 0.
    std::optional<int32_t> bestScore;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const Card* c = cards[i];
        if (c == nullptr || !accept(*c)) {
            continue;
        }
        const int32_t s = score(*c);
        if (!bestScore || better(s, *bestScore)) {
            best = tags[i];
            bestScore = s;
        }
    }
    return best;
}

int32_t Attack(const Card& c)
{
    return c.CurrentAttack();
}

int32_t Health(const Card& c)
{
    return c.CurrHealth();
}

bool Greater(int32_t a, int32_t b)
{
    return a > b;
}

bool Less(int32_t a, int32_t b)
{
    return a < b;
}

} // namespace

bool BattleChoices::IsAbilityCard(const Card* c)
{
    if (c == nullptr) {
        return false;
    }
    return c->Suit == CardSuit::Catnip || c->Suit == CardSuit::ScratchingPost || c->Suit == CardSuit::WaterGun ||
        c->Suit == CardSuit::Cheese;
}

Tag BattleChoices::GetMaxEnemyBattleCard(const BattleSlots& slots)
{
    // Ability cards stay back while a plain card can fight, so their effects keep working.
    const Tag plain = Best(
        slots.Enemy, EnemyBattleTags, [](const Card& c) { return Awake(c) && !IsAbilityCard(&c); }, Attack, Greater);
    if (plain != Tag::None) {
        return plain;
    }
    // Reached when no awake plain card exists, so this picks an awake ability card, or None when
    // the whole row sleeps or is empty.
    return Best(slots.Enemy, EnemyBattleTags, Awake, Attack, Greater);
}

// Awake ability cards are not held back here, unlike in GetMaxEnemyBattleCard.
Tag BattleChoices::GetMinEnemyBattleCard(const BattleSlots& slots, bool includeExhausted)
{
    return Best(
        slots.Enemy, EnemyBattleTags, [includeExhausted](const Card& c) { return includeExhausted || Awake(c); }, Health, Less);
}

// The limit is exclusive: awake cards of health 3 and 5 with a limit of 5 give the 3.
Tag BattleChoices::GetMaxPlayerBattleCard(const BattleSlots& slots, bool includeExhausted, int32_t lessThanValue)
{
    return Best(
        slots.Player, PlayerBattleTags,
        [=](const Card& c) { return (includeExhausted || Awake(c)) && Health(c) < lessThanValue; }, Health, Greater);
}

Tag BattleChoices::GetMaxExhaustedPlayerBattleCard(const BattleSlots& slots, int32_t lessThanValue)
{
    return Best(
        slots.Player, PlayerBattleTags, [=](const Card& c) { return c.ExhaustNum() >= 1 && Health(c) < lessThanValue; }, Health,
        Greater);
}

AttackChoice BattleChoices::ChooseAttack(const BattleSlots& slots, RandomNumbers& coin)
{
    AttackChoice choice;
    choice.Attacker = GetMaxEnemyBattleCard(slots);
    if (choice.Attacker == Tag::None) {
        return choice;
    }
    // At cannot return null here, because Best skips empty slots. The limit is the attacker's
    // health, not its attack.
    const int32_t h = Health(*At(slots, choice.Attacker));
    choice.Target = GetMaxPlayerBattleCard(slots, false, h);
    if (choice.Target == Tag::None) {
        choice.Target = GetMaxExhaustedPlayerBattleCard(slots, 15);
        const int32_t toss = coin.Next(0, 2);
        // Toss 1 keeps the first attacker on the sleeping target. Toss 0, or no such target,
        // replaces both choices: with awake plain enemies of attack 5/health 4 and attack 1/health
        // 2 against awake cards of health 6 and 9, the health 2 card attacks the 9. Target can
        // still end as None, when no awake human card has health below 15.
        if (choice.Target == Tag::None || toss == 0) {
            choice.Attacker = GetMinEnemyBattleCard(slots, false);
            choice.Target = GetMaxPlayerBattleCard(slots, false, 15);
        }
    }
    return choice;
}

int32_t BattleChoices::ChooseHandCard(int32_t handCount, RandomNumbers& source)
{
    return source.Next(0, handCount);
}

const Card* BattleChoices::At(const BattleSlots& slots, Tag tag)
{
    // BattleIndex gives -1 for a tag of the other row, so a player tag falls through to the second
    // lookup.
    if (const int32_t i = BoardSlots::BattleIndex(tag, true); i >= 0) {
        return slots.Enemy[static_cast<std::size_t>(i)];
    }
    if (const int32_t i = BoardSlots::BattleIndex(tag, false); i >= 0) {
        return slots.Player[static_cast<std::size_t>(i)];
    }
    return nullptr;
}
