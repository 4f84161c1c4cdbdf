/*
 * Maps each ability suit to a new card with fixed starting values; CardDeck fills its piles from
 * here.
 */
#include "rules/CardGenerator.h"

std::shared_ptr<Card> CardGenerator::Create(CardSuit cs, DeckType decktype)
{
    switch (cs) {
    case CardSuit::LitterBox:
        return std::make_shared<Card>(Card::HiddenValue, Card::HiddenValue, cs, decktype);
    case CardSuit::Catnip:
        return std::make_shared<Card>(2, 4, cs, decktype);
    case CardSuit::ScratchingPost:
        return std::make_shared<Card>(0, 9, cs, decktype);
    case CardSuit::WaterGun:
        return std::make_shared<Card>(6, 5, cs, decktype);
    case CardSuit::CopyCat:
        return std::make_shared<Card>(Card::HiddenValue, Card::HiddenValue, cs, decktype);
    case CardSuit::Cheese:
        return std::make_shared<Card>(7, 7, cs, decktype);
    // With no default label, compilers that warn about unhandled enumerators can point out a newly
    // added suit. These three fall through to the null result.
    case CardSuit::DropHere:
    case CardSuit::Health:
    case CardSuit::None:
        break;
    }
    return nullptr;
}
