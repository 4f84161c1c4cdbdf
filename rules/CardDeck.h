#pragma once
// An ordered pile of cards, drawn from the front, with its own random source for shuffling.
// Built for a DeckType it holds that character's cards, shuffled.
//
// Both devices of an online match build the same deck from the same seed, so the order of the
// cards before the shuffle is fixed: ability cards first, in the order listed, then the plain
// rows of 1/1 ... 9/9.

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "rules/Card.h"
#include "rules/DeckComposition.h"
#include "rules/RandomNumbers.h"

class CardDeck {
public:
    // Answers whether an online match is being played; the online controller installs it while it
    // exists. Without it, decks built by type use the campaign composition.
    using OnlineMatchQuery = bool (*)();
    static inline OnlineMatchQuery IsPlayingMultiplayer = nullptr;

    // creation
    CardDeck(); // empty, shuffling from MyExtensions::Random()
    // The composition follows IsPlayingMultiplayer.
    CardDeck(::DeckType deckType, std::shared_ptr<RandomNumbers> random);
    // ArgumentNullException "random" when random is absent.
    CardDeck(::DeckType deckType, std::shared_ptr<RandomNumbers> random, DeckComposition composition);

    // queries
    [[nodiscard]] bool IsEmpty() const { return cards.empty(); }
    [[nodiscard]] int32_t Count() const { return static_cast<int32_t>(cards.size()); }
    [[nodiscard]] int32_t DeckCurrentHealth() const;                                       // a card below 0 health counts 0
    [[nodiscard]] const std::deque<std::shared_ptr<Card>>& Cards() const { return cards; } // front first

    // drawing
    std::shared_ptr<Card> GetNext(); // InsufficientCardsException when empty
    // num cards in drawing order (none for num <= 0); when fewer are left, a std::runtime_error
    // "Not enough cards ->  Num: {0}, CardCount: {1}" and nothing is removed.
    std::vector<std::shared_ptr<Card>> GetNext(int32_t num);

    // filling
    void Add(std::shared_ptr<Card> card); // ArgumentNullException "card" when absent
    // IncorrectNumberOfCardsException "cardsToAdd" when empty; ArgumentNullException "cardsToAdd"
    // when any card is absent, and then nothing is added.
    void Add(const std::vector<std::shared_ptr<Card>>& cardsToAdd);
    void Shuffle(); // Count - 1 draws from the deck's source
    void Clear() { cards.clear(); }

private:
    void AddOnlineComposition(::DeckType deckType, std::vector<CardSuit>& rows);
    void AddCampaignComposition(::DeckType deckType, std::vector<CardSuit>& rows);
    void AddAbilityCards(CardSuit suit, int32_t count, ::DeckType deckType);

    std::deque<std::shared_ptr<Card>> cards; // the front is drawn next
    std::shared_ptr<RandomNumbers> random;
};
