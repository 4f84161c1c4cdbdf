/*
 * Implements a card's fighting state: stored base values that ability effects, sleep and pending
 * damage modify. Attack is worked out afresh on each query from the active abilities, while Cheese
 * changes the current health once, when it is added. Damage goes through two stages: it gathers as
 * pending, where IsDeadWithPendingDmg already counts it, and ProcessPendingDamage then subtracts
 * it. Hidden cards hold HiddenValue until one of the Resolve methods gives them real values.
 */
#include "rules/Card.h"

#include <algorithm>
#include <functional>

#include <fmt/format.h>

#include "rules/InvalidCardException.h"
#include "rules/RandomNumbers.h"
#include "rules/RulesLog.h"

namespace {

constexpr bool InCardRange(int32_t v)
{
    return v >= 1 && v <= 9;
}

} // namespace

Card::Card(int32_t defaultAttack, int32_t defaultHealth, CardSuit suit, ::DeckType character)
    : Suit(suit), defaultHealth(defaultHealth), currentHealth(defaultHealth), defaultAttack(defaultAttack), deckType(character)
{
    // One value in range is enough: a 0/5 plain card is legal.
    if (suit == CardSuit::Health && !InCardRange(defaultAttack) && !InCardRange(defaultHealth)) {
        throw InvalidCardException();
    }
}

Card::Card(const Card& c) : Card(c.defaultAttack, c.defaultHealth, c.Suit, c.deckType) { }

int32_t Card::CurrentAttack() const
{
    int32_t attack = defaultAttack;
    // The sum is clamped only after the loop, so the order of effects does not matter: attack 1
    // with WaterGun and Catnip stays 1, with WaterGun alone it gives 0.
    for (const CardSuit ability : activeAbilities) {
        if (ability == CardSuit::Catnip) {
            attack += 2;
        } else if (ability == CardSuit::WaterGun) {
            attack -= 2;
        }
    }
    if (exhaustNum > 0 || attack < 0) {
        return 0;
    }
    return attack;
}

bool Card::IsUnrevealed() const
{
    // Tests the full health because Cheese raises only the current one. Without this check the
    // hidden -50 would count as dead.
    return (Suit == CardSuit::LitterBox || Suit == CardSuit::CopyCat) && defaultHealth == HiddenValue;
}

bool Card::IsDead() const
{
    return !IsUnrevealed() && currentHealth <= 0;
}

bool Card::IsDeadWithPendingDmg() const
{
    return !IsUnrevealed() && CurrHealth() - pendingDamage <= 0;
}

bool Card::ReturnExhaustedCardToPlayer()
{
    if (exhaustNum <= 0) {
        return false;
    }
    // With a count of 2 the first call returns false and the second true; a card already awake
    // returns false above.
    --exhaustNum;
    return exhaustNum == 0;
}

bool Card::AddAbilityEffect(CardSuit ability)
{
    // An ability card never receives its own kind, so two Catnips on one side do not feed each other.
    if (ability == Suit || std::find(activeAbilities.begin(), activeAbilities.end(), ability) != activeAbilities.end()) {
        return false;
    }
    activeAbilities.push_back(ability);
    if (RulesLog::Listening()) {
        RulesLog::Info(fmt::format("{0} : Add ability {1} against {2}", ability, deckType, ToString()));
    }
    if (ability == CardSuit::Cheese) {
        currentHealth += 3;
    }
    return true;
}

bool Card::RemoveAbilityEffect(CardSuit ability)
{
    const auto found = std::find(activeAbilities.begin(), activeAbilities.end(), ability);
    if (ability == Suit || found == activeAbilities.end()) {
        return false;
    }
    activeAbilities.erase(found);
    // Health given by Cheese stays: it has become the card's own.
    if (RulesLog::Listening()) {
        RulesLog::Info(fmt::format("{0} : Remove ability {1} against {2}", ability, deckType, ToString()));
    }
    return true;
}

void Card::ResolveLitterBox(RandomNumbers& random)
{
    const int32_t v = random.Next(1, 9);
    SetMaxHealth(v);
    currentHealth = v;
    defaultAttack = v;
    abilityRevealed = true;
}

void Card::ResolveCopyCat(const Card& c)
{
    if (c.Suit == CardSuit::CopyCat) {
        SetMaxHealth(9);
        currentHealth = 9;
        defaultAttack = 9;
    } else {
        // Runs first because it may throw, which leaves this card unchanged. The attack copied
        // below includes the target's effects, so a 5/5 under Catnip gives a base attack of 7, and
        // this card's own effects then apply on top.
        SetMaxHealth(c.DefaultHealth());
        currentHealth = c.CurrHealth();
        defaultAttack = c.CurrentAttack();
    }
    abilityRevealed = true;
}

void Card::SetMaxHealth(int32_t v)
{
    if (!InCardRange(v)) {
        throw InvalidCardException();
    }
    defaultHealth = v;
}

void Card::ProcessPendingDamage()
{
    // May go negative: 3 health less 5 damage stores -2, which CurrHealth reports as 0.
    currentHealth -= pendingDamage;
    pendingDamage = 0;
}

std::string Card::ToString() const
{
    if (Exhausted()) {
        return fmt::format("[^{0}/{1}_{2}]", CurrHealth() - pendingDamage, CurrentAttack(), Suit);
    }
    return fmt::format("[{0}/{1}_{2}]", CurrHealth() - pendingDamage, CurrentAttack(), Suit);
}

bool Card::Equals(const Card* a, const Card* b)
{
    if (a == nullptr || b == nullptr) {
        return a == b;
    }
    return *a == *b;
}

std::size_t Card::GetHashCode() const
{
    // The hash changes with abilities and sleep, so a card must not change while it is a key in a
    // hashed container.
    return std::hash<int32_t>{}(CurrentAttack());
}
