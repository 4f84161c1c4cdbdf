#pragma once
// One side of a match: the human on this device, the computer opponent or the remote human. It
// owns its draw pile and discard pile; its hand and battle cards are the card objects on the board,
// found through the registry by tag (PlayerHandInstance / EnemyHandInstance, PlayerCard1-3 /
// EnemyCard1-3). Players are shared (std::shared_ptr<Player>) between the board and the messages
// that name them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rules/Card.h"
#include "rules/CardDeck.h"
#include "rules/Characters.h"
#include "rules/DeckType.h"

class CardExtensions;
class GameObject;

class Player {
public:
    static constexpr int32_t HAND_MAX_COUNT = 5;

    // creation
    // ArgumentNullException "name" when name is absent. Builds the shuffled deck of deckType from
    // the player's own random source and puts it, as copies, in the discard pile.
    Player(Characters charEnum, int32_t playerId, std::optional<std::string> name, bool isAI, ::DeckType deckType);
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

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
    [[nodiscard]] int32_t TotalCardCount() const; // hand, battle slots and both piles; 0 means lost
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

    // board
    void FillHand(int32_t amount); // deals up to amount cards into the hand, staggered 0.2 s
    // The hand card at index in name order, or null; -1 draws the index from MyExtensions::Random().
    [[nodiscard]] CardExtensions* GetHandMove(int32_t index) const;
    void PlayBattleMove(); // the computer's attack for this turn
    // Places the remote player's hand card into its battle slot 0-2 as a received move
    // (BattleActions::Place); ArgumentException for any other slot; a hand index outside the hand
    // or a slot taken is refused, logged, and changes nothing.
    void PlayMultiplayerMove(int32_t cardIndexInHand, int32_t cardIndexOnBoard, bool faceUp);

    // text and equality
    [[nodiscard]] std::string ToString() const; // "Player: Lieutenant_Luna [AI] ~ Deck: 3 "
    [[nodiscard]] bool Equals(const Player& other) const { return id == other.id; }
    [[nodiscard]] std::size_t GetHashCode() const { return static_cast<std::size_t>(id); }
    friend bool operator==(const Player& a, const Player& b) { return a.Equals(b); }

private:
    [[nodiscard]] std::vector<GameObject*> HandInstances() const;
    void DealOne(const std::shared_ptr<Card>& card, int32_t slot, float delay);
    // The first hand slot that no hand card of this side is named after.
    [[nodiscard]] int32_t FreeHandSlot() const;

    int32_t id;
    std::string name;
    bool isEnemy;
    ::DeckType deckType;
    Characters characterEnum;
    CardDeck drawDeck;
    CardDeck discardPile;
};
