/*
 * Works out which effects a row of cards lends and brings a row's cards to exactly a given set of
 * effects. CollectEffects adds to the caller's two lists, so a call for each side completes both
 * of them. ApplyEffectToAllCards takes one finished list and the cards it holds for. Nothing is
 * kept between calls.
 */
#include "rules/AbilityRules.h"

#include <algorithm>
#include <array>

namespace {

void AddOnce(std::vector<CardSuit>& list, CardSuit suit)
{
    if (std::find(list.begin(), list.end(), suit) == list.end()) {
        list.push_back(suit);
    }
}

bool Contains(const std::vector<CardSuit>& list, CardSuit suit)
{
    return std::find(list.begin(), list.end(), suit) != list.end();
}

} // namespace

bool AbilityRules::Lends(const Card& c)
{
    return c.ExhaustNum() <= 0 && !c.IsDeadWithPendingDmg();
}

void AbilityRules::CollectEffects(const std::vector<Card*>& side, std::vector<CardSuit>& ownSideEffects,
                                  std::vector<CardSuit>& otherSideEffects)
{
    for (const Card* c : side) {
        if (c == nullptr || !Lends(*c)) {
            continue;
        }
        switch (c->Suit) {
        case CardSuit::Catnip:
        case CardSuit::Cheese:
        case CardSuit::ScratchingPost:
            AddOnce(ownSideEffects, c->Suit);
            break;
        // The water gun works on the opponent, so it goes into the other side's list.
        case CardSuit::WaterGun:
            AddOnce(otherSideEffects, CardSuit::WaterGun);
            break;
        default:
            break;
        }
    }
}

void AbilityRules::ApplyEffectToAllCards(const std::vector<CardSuit>& applyEffects, const std::vector<Card*>& cards,
                                         const std::function<void(std::size_t)>& changed)
{
    if (cards.empty()) {
        return;
    }
    // the kinds of effect there are few; they are gathered without a list of their own
    std::array<CardSuit, 16> present{};
    std::size_t kinds = 0;
    for (const Card* c : cards) {
        for (const CardSuit kind : c->ActiveAbilities()) {
            // Only the first `kinds` entries are searched. The rest hold the zero suit, which
            // would otherwise pass for a kind already found.
            if (std::find(present.begin(), present.begin() + static_cast<std::ptrdiff_t>(kinds), kind) ==
                    present.begin() + static_cast<std::ptrdiff_t>(kinds) &&
                kinds < present.size()) {
                present[kinds++] = kind;
            }
        }
    }
    // The kinds were gathered before the first removal, so no removal runs inside a walk over
    // ActiveAbilities.
    for (std::size_t k = 0; k < kinds; ++k) {
        const CardSuit kind = present[k];
        if (Contains(applyEffects, kind)) {
            continue;
        }
        for (std::size_t i = 0; i < cards.size(); ++i) {
            // The removal stands before the test of `changed`, so it takes place even when the
            // callback is empty.
            if (cards[i]->RemoveAbilityEffect(kind) && changed) {
                changed(i);
            }
        }
    }
    for (const CardSuit kind : applyEffects) {
        for (std::size_t i = 0; i < cards.size(); ++i) {
            if (cards[i]->AddAbilityEffect(kind) && changed) {
                changed(i);
            }
        }
    }
}
