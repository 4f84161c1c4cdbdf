#pragma once
// Makes the ability cards.

#include <memory>

#include "rules/Card.h"

class CardGenerator {
public:
    // The ability card of that kind for the deck; absent for DropHere, Health, None (and any
    // value that names no kind).
    [[nodiscard]] static std::shared_ptr<Card> Create(CardSuit cs, DeckType decktype);
};
