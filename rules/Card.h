#pragma once
// One playing card: attack, health, kind, owning deck, damage waiting to be applied, sleep counter
// and the ability effects other cards apply to it. Cards are shared by reference
// (std::shared_ptr<Card>) between a deck and a card view; giving a card to a player stores a copy.
//
// Comparison uses the current attack, not identity: two different 5/5 cards are ==. Code that
// needs "is this the same card" compares the pointers.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "rules/CardSuit.h"
#include "rules/DeckType.h"

class RandomNumbers;

class Card {
public:
    static constexpr int32_t HiddenValue = -50; // attack and health of an unrevealed LitterBox or CopyCat

    // creation
    // InvalidCardException when suit is Health and neither value lies in 1-9.
    Card(int32_t defaultAttack, int32_t defaultHealth, CardSuit suit, ::DeckType character);
    // A fresh card from c's default values, suit and deck: full health, no pending damage, awake,
    // no ability effects and not revealed. Explicit, because it is not a copy of c's state.
    explicit Card(const Card& c);
    Card& operator=(const Card&) = delete;

    CardSuit Suit; // kind of card

    // values
    [[nodiscard]] int32_t DefaultHealth() const { return defaultHealth; }
    [[nodiscard]] int32_t DefaultAttack() const { return defaultAttack; }
    [[nodiscard]] int32_t CurrHealth() const { return currentHealth < 0 ? 0 : currentHealth; }
    [[nodiscard]] int32_t CurrentAttack() const;
    [[nodiscard]] ::DeckType DeckType() const { return deckType; }
    [[nodiscard]] int32_t PendingDamage() const { return pendingDamage; }
    [[nodiscard]] int32_t ExhaustNum() const { return exhaustNum; }
    [[nodiscard]] bool AbilityRevealed() const { return abilityRevealed; }
    [[nodiscard]] const std::vector<CardSuit>& ActiveAbilities() const { return activeAbilities; }

    // state
    [[nodiscard]] bool Exhausted() const { return exhaustNum > 0; }
    [[nodiscard]] bool IsDead() const;
    // The test every rule uses to decide that an attack has killed a card.
    [[nodiscard]] bool IsDeadWithPendingDmg() const;

    // sleep
    void Exhaust(int32_t num) { exhaustNum = num; }
    // Counts a sleeping card down; true exactly when it has just woken.
    bool ReturnExhaustedCardToPlayer();

    // abilities
    bool AddAbilityEffect(CardSuit ability);
    bool RemoveAbilityEffect(CardSuit ability);
    void ResolveLitterBox(RandomNumbers& random); // one draw of 1-8
    // InvalidCardException when c's full health lies outside 1-9 (c an unrevealed LitterBox).
    void ResolveCopyCat(const Card& c);

    // health and damage
    void SetMaxHealth(int32_t v); // InvalidCardException outside 1-9
    void SetHealth(int32_t v) { currentHealth = v; }
    void SetDefaultAttack(int32_t v) { defaultAttack = v; }
    void AddPendingDamage(int32_t dmg) { pendingDamage += dmg; }
    void ProcessPendingDamage();
    void AddHealth(int32_t amt) { defaultHealth += amt; } // the full health, not the current one

    // text and comparison
    // "[health/attack_Suit]", "[^health/attack_Suit]" while asleep; health has pending damage taken off.
    [[nodiscard]] std::string ToString() const;
    // Absent-aware equality: two absent cards are equal, one absent card equals nothing.
    [[nodiscard]] static bool Equals(const Card* a, const Card* b);
    // Hashes what == compares, so cards that are == hash alike.
    [[nodiscard]] std::size_t GetHashCode() const;

    friend bool operator==(const Card& a, const Card& b) { return a.CurrentAttack() == b.CurrentAttack(); }
    friend bool operator<(const Card& a, const Card& b) { return a.CurrentAttack() < b.CurrentAttack(); }
    friend bool operator>(const Card& a, const Card& b) { return a.CurrentAttack() > b.CurrentAttack(); }

private:
    [[nodiscard]] bool IsUnrevealed() const;

    int32_t defaultHealth;
    int32_t currentHealth; // may fall below 0 after damage
    bool abilityRevealed = false;
    int32_t defaultAttack;
    std::vector<CardSuit> activeAbilities; // no duplicates, in the order added
    ::DeckType deckType;
    int32_t pendingDamage = 0; // assigned by the last attack, not yet subtracted
    int32_t exhaustNum = 0;    // asleep while above 0
};

template <>
struct std::hash<Card> {
    std::size_t operator()(const Card& card) const { return card.GetHashCode(); }
};
