/*
 * Picks the enemy card that attacks and the player card it hits. The selectors share one scan,
 * Best, which filters a side's three slots and keeps the highest or lowest score. ChooseAttack
 * chains them, starting from the awake enemy card with the most attack and falling back to other
 * pairings when no awake player card has less health than it. Results are slot tags, with
 * Tag::None when no slot passed.
 */
#include "rules/battle/BattleChoices.h"

#include <optional>

namespace {

constexpr std::array<Tag, 3> EnemyTags{Tag::EnemyCard1, Tag::EnemyCard2, Tag::EnemyCard3};
constexpr std::array<Tag, 3> PlayerTags{Tag::PlayerCard1, Tag::PlayerCard2, Tag::PlayerCard3};

bool Awake(const Card& c)
{
    return c.ExhaustNum() <= 0;
}

// The slot whose card passes `accept` with the best score; `better(a, b)` is true when a beats b.
template <typename Accept, typename Score, typename Better>
Tag Best(const std::array<const Card*, 3>& cards, const std::array<Tag, 3>& tags, Accept accept, Score score, Better better)
{
    Tag best = Tag::None;
    std::optional<int32_t> bestScore;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const Card* c = cards[i];
        if (c == nullptr || !accept(*c)) {
            continue;
        }
        const int32_t s = score(*c);
        // The first accepted card is taken whatever its score. After that a strict comparison
        // keeps the earlier slot on a tie: with attacks 5, 7 and 7 the middle slot wins.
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
    // LitterBox and CopyCat are not listed, so they count as plain cards when an attacker is
    // chosen.
    return c->Suit == CardSuit::Catnip || c->Suit == CardSuit::ScratchingPost || c->Suit == CardSuit::WaterGun ||
        c->Suit == CardSuit::Cheese;
}

Tag BattleChoices::GetMaxEnemyBattleCard(const BattleSlots& slots)
{
    // Ability cards stay back while a plain card can fight, so their effects keep working.
    const Tag plain = Best(
        slots.Enemy, EnemyTags, [](const Card& c) { return Awake(c) && !IsAbilityCard(&c); }, Attack, Greater);
    if (plain != Tag::None) {
        return plain;
    }
    return Best(slots.Enemy, EnemyTags, Awake, Attack, Greater);
}

Tag BattleChoices::GetMinEnemyBattleCard(const BattleSlots& slots, bool includeExhausted)
{
    return Best(
        slots.Enemy, EnemyTags, [includeExhausted](const Card& c) { return includeExhausted || Awake(c); }, Health, Less);
}

Tag BattleChoices::GetMaxPlayerBattleCard(const BattleSlots& slots, bool includeExhausted, int32_t lessThanValue)
{
    // The limit is exclusive: with 6, a card of health 6 is passed over and one of health 5 can
    // win.
    return Best(
        slots.Player, PlayerTags, [=](const Card& c) { return (includeExhausted || Awake(c)) && Health(c) < lessThanValue; },
        Health, Greater);
}

Tag BattleChoices::GetMaxExhaustedPlayerBattleCard(const BattleSlots& slots, int32_t lessThanValue)
{
    return Best(
        slots.Player, PlayerTags, [=](const Card& c) { return c.ExhaustNum() >= 1 && Health(c) < lessThanValue; }, Health,
        Greater);
}

AttackChoice BattleChoices::ChooseAttack(const BattleSlots& slots, RandomNumbers& coin)
{
    AttackChoice choice;
    choice.Attacker = GetMaxEnemyBattleCard(slots);
    if (choice.Attacker == Tag::None) {
        return choice;
    }
    // At cannot give null here, because the tag came from a slot that held a card.
    const int32_t h = Health(*At(slots, choice.Attacker));
    choice.Target = GetMaxPlayerBattleCard(slots, false, h);
    if (choice.Target == Tag::None) {
        choice.Target = GetMaxExhaustedPlayerBattleCard(slots, 15);
        // Drawn even when no sleeping target was found, so this branch uses exactly one draw each
        // time.
        const int32_t toss = coin.Next(0, 2);
        if (choice.Target == Tag::None || toss == 0) {
            // With nothing asleep to hit, or a toss of 0, the awake enemy card with the least
            // health attacks the healthiest awake player card below 15. If the first attacker had
            // health 5 against awake cards of 6 and 8, the target becomes the 8. The target can
            // still be None.
            choice.Attacker = GetMinEnemyBattleCard(slots, false);
            choice.Target = GetMaxPlayerBattleCard(slots, false, 15);
        }
    }
    return choice;
}

const Card* BattleChoices::At(const BattleSlots& slots, Tag tag)
{
    for (std::size_t i = 0; i < 3; ++i) {
        if (EnemyTags[i] == tag) {
            return slots.Enemy[i];
        }
        if (PlayerTags[i] == tag) {
            return slots.Player[i];
        }
    }
    return nullptr;
}
