#pragma once
// What a side of a match is without the board: who it is, its draw pile and discard pile, and
// its counters. `Player` (rules/battle) adds the operations that reach its hand and battle cards;
// the battle core and a rules-only battle work on this part alone.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rules/Card.h"
#include "rules/CardDeck.h"
#include "rules/Characters.h"
#include "rules/DeckType.h"

class PlayerState {
public:
    static constexpr int32_t HAND_MAX_COUNT = 5;

    // creation
    // ArgumentNullException "name" when name is absent. Builds the shuffled deck of deckType from
    // the player's own random source (MatchRandom::ForPlayer) and puts it, as copies, in the
    // discard pile.
    PlayerState(Characters charEnum, int32_t playerId, std::optional<std::string> name, bool isAI, ::DeckType deckType);
    PlayerState(const PlayerState&) = delete;
    PlayerState& operator=(const PlayerState&) = delete;
    virtual ~PlayerState() = default;

    // identity
    [[nodiscard]] int32_t Id() const { return id; }
    [[nodiscard]] const std::string& Name() const { return name; }
    [[nodiscard]] bool IsEnemy() const { return isEnemy; } // selects the Enemy... board objects
    [[nodiscard]] ::DeckType DeckType() const { return deckType; }
    [[nodiscard]] Characters CharacterEnum() const { return characterEnum; }

    int32_t RoundsWon = 0;
    int32_t RoundsPlayed = 0; // attacks made
    bool IsTutorial = false;  // given by the match: the tutorial deals its piles in the order given

    // counts
    [[nodiscard]] int32_t DeckCardCount() const { return drawDeck.Count() + discardPile.Count(); }
    [[nodiscard]] bool CanPlay() const { return DeckCardCount() > 0; }
    [[nodiscard]] const CardDeck& DrawDeck() const { return drawDeck; }
    [[nodiscard]] const CardDeck& DiscardPile() const { return discardPile; }

    // piles
    void ClearDeck();
    void Reset();
    // Stores a fresh copy of c: full health, awake, without effects. updateUI has no effect.
    void GiveCard(const Card& c, bool updateUI);
    void GiveDeck(CardDeck& cd); // takes every card of cd from the front; cd ends empty
    void GiveCards(const std::vector<std::shared_ptr<Card>>& cards);
    // The next card to deal; recycles the discard pile (shuffled, except in the tutorial) when the
    // draw pile is empty. InsufficientCardsException when both piles are empty.
    std::shared_ptr<Card> GetCardFromDeck(bool updateUI);

    // text and equality
    [[nodiscard]] std::string ToString() const; // "Player: Lieutenant_Luna [AI] ~ Deck: 3 "
    [[nodiscard]] bool Equals(const PlayerState& other) const { return id == other.id; }
    [[nodiscard]] std::size_t GetHashCode() const { return static_cast<std::size_t>(id); }
    friend bool operator==(const PlayerState& a, const PlayerState& b) { return a.Equals(b); }

private:
    int32_t id;
    std::string name;
    bool isEnemy;
    ::DeckType deckType;
    Characters characterEnum;
    CardDeck drawDeck;
    CardDeck discardPile;
};
