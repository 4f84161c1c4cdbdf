#pragma once
// One side of a match: the human on this device, the computer opponent or the remote human. Its
// identity and piles are the rules' own (PlayerState); its hand and battle cards are the card
// objects on the board, found through the registry by tag (PlayerHandInstance / EnemyHandInstance,
// PlayerCard1-3 / EnemyCard1-3), and the operations on them forward to the battle core. Players
// are shared (std::shared_ptr<Player>) between the board and the messages that name them.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "rules/PlayerState.h"

class CardExtensions;

class Player : public PlayerState {
public:
    // creation
    // ArgumentNullException "name" when name is absent. Builds the shuffled deck of deckType from
    // the player's own random source and puts it, as copies, in the discard pile.
    Player(Characters charEnum, int32_t playerId, std::optional<std::string> name, bool isAI, ::DeckType deckType)
        : PlayerState(charEnum, playerId, std::move(name), isAI, deckType)
    {
    }

    // counts
    [[nodiscard]] int32_t TotalCardCount() const; // hand, battle slots and both piles; 0 means lost

    // board
    void FillHand(int32_t amount); // deals up to amount cards into the hand, staggered 0.2 s
    // The hand card at index in name order, or null; -1 draws the index from MyExtensions::Random().
    [[nodiscard]] CardExtensions* GetHandMove(int32_t index) const;
    void PlayBattleMove(); // the computer's attack for this turn
    // Places the remote player's hand card into its battle slot 0-2 as a received move
    // (BattleActions::Place); ArgumentException for any other slot; a hand index outside the hand
    // or a slot taken is refused, logged, and changes nothing.
    void PlayMultiplayerMove(int32_t cardIndexInHand, int32_t cardIndexOnBoard, bool faceUp);
};
