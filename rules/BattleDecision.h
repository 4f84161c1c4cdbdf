#pragma once
// A decision of a match: a hand card placed in a battle slot, or a battle card attacking an
// opposing one, with the side that made it and where it came from.

#include <array>
#include <cstdint>
#include <string_view>

#include "rules/EnumNames.h"
#include "rules/Tag.h"

enum class BattleSide : int32_t {
    Player = 0, // GameBoard::Player's row: PlayerCard1-3, the hand Hand1-5
    Enemy = 1,  // GameBoard::Enemy's row: EnemyCard1-3, the hand EnemyHand1-5
};

enum class DecisionSource : int32_t {
    Local = 0,    // the player on this device, through a gesture (or the rules-only battle's policy)
    Received = 1, // the opponent on the other device, through its move
    Computer = 2, // the computer opponent (the tutorial's included)
};

struct BattleDecision {
    enum class Kind : int32_t {
        Place = 0,
        Attack = 1,
    };
    Kind Type = Kind::Place;
    BattleSide Side = BattleSide::Player;
    DecisionSource Source = DecisionSource::Local;
    int32_t HandIndex = -1;   // place: the card's position among the side's hand cards in name order
    Tag Slot = Tag::None;     // place: the side's battle slot
    Tag Attacker = Tag::None; // attack: the side's battle slot that attacks
    Tag Defender = Tag::None; // attack: the other side's battle slot that is attacked
};

template <>
struct EnumNames<BattleSide> {
    static constexpr std::string_view TypeName = "BattleSide";
    static constexpr std::array<std::string_view, 2> Names{"Player", "Enemy"};
};

template <>
struct EnumNames<DecisionSource> {
    static constexpr std::string_view TypeName = "DecisionSource";
    static constexpr std::array<std::string_view, 3> Names{"Local", "Received", "Computer"};
};
