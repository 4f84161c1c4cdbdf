/*
 * Gives the board's objects and positions fixed numbers and matching names. The battle slots and
 * cards of a side sit in runs of three, so code can step through them by adding an index, and a
 * value inserted inside a run would break that arithmetic.
 */
#pragma once
// Names of board objects and positions; the engine tag of every board object is one of these names.
// Battle slot i (0, 1, 2) holds the card tagged PlayerCard1 + i or EnemyCard1 + i and sits at
// PlayerCardSlot1 + i or EnemyCardSlot1 + i.

#include <cstdint>

#include "rules/EnumNames.h"

enum class Tag : int32_t {
    None = 0,
    Enemy = 1,
    EnemyDeck = 2,
    EnemyHand = 3,
    EnemyHandInstance = 4,
    EnemyCard = 5,
    EnemyCardCount = 6,
    // A card's tag is 3 above the tag of its slot on both sides: EnemyCard2 is 8 + 3 = 11,
    // PlayerCard2 is 20 + 3 = 23.
    EnemyCardSlot1 = 7,
    EnemyCardSlot2 = 8,
    EnemyCardSlot3 = 9,
    EnemyCard1 = 10,
    EnemyCard2 = 11,
    EnemyCard3 = 12,
    // From here to PlayerCard3 each value is 12 above its enemy counterpart, as in EnemyDeck 2 and
    // PlayerDeck 14. The later pairs do not follow this.
    Player = 13,
    PlayerDeck = 14,
    PlayerHand = 15,
    PlayerHandInstance = 16,
    PlayerCard = 17,
    PlayerCardCount = 18,
    PlayerCardSlot1 = 19,
    PlayerCardSlot2 = 20,
    PlayerCardSlot3 = 21,
    PlayerCard1 = 22,
    PlayerCard2 = 23,
    PlayerCard3 = 24,
    CardInstanceParent = 25,
    PlayerHandInstances = 26,
    EnemyHandInstances = 27,
    Canvas = 28,
    PlayerDropZone1 = 29,
    PlayerDropZone2 = 30,
    PlayerDropZone3 = 31,
    LayoutDemo = 32,
    BlockPointerEventData = 33,
    PlayerMultiplayerUI = 34,
    EnemyMultiplayerUI = 35,
    Coin = 36,
};

template <>
struct EnumNames<Tag> {
    static constexpr std::string_view TypeName = "Tag";
    // Spelling matters, because objects tagged with an old name no longer match a renamed entry.
    static constexpr std::array<std::string_view, 37> Names{
        "None",
        "Enemy",
        "EnemyDeck",
        "EnemyHand",
        "EnemyHandInstance",
        "EnemyCard",
        "EnemyCardCount",
        "EnemyCardSlot1",
        "EnemyCardSlot2",
        "EnemyCardSlot3",
        "EnemyCard1",
        "EnemyCard2",
        "EnemyCard3",
        "Player",
        "PlayerDeck",
        "PlayerHand",
        "PlayerHandInstance",
        "PlayerCard",
        "PlayerCardCount",
        "PlayerCardSlot1",
        "PlayerCardSlot2",
        "PlayerCardSlot3",
        "PlayerCard1",
        "PlayerCard2",
        "PlayerCard3",
        "CardInstanceParent",
        "PlayerHandInstances",
        "EnemyHandInstances",
        "Canvas",
        "PlayerDropZone1",
        "PlayerDropZone2",
        "PlayerDropZone3",
        "LayoutDemo",
        "BlockPointerEventData",
        "PlayerMultiplayerUI",
        "EnemyMultiplayerUI",
        "Coin",
    };
};
static_assert(EnumNames<Tag>::Names.size() == static_cast<std::size_t>(Tag::Coin) + 1);
