#pragma once
// The whole rule state of an online match at one of the snapshot points, so two devices that
// differ in anything a rule reads are caught: every card in the slots, the hands and both piles
// in order with its default, current and pending values, its sleep and its ability effects;
// each side's card count and its generator's seed and position; the room generator's position,
// the coin, whose turn it is, the match and snapshot numbers and how many decisions each side has
// made. The host sends its digest as event FullDigestEventCode right after event 3; the guest
// reads it in its own view and compares it with its own of the same point, naming the first
// field that differs.
//
// When: the point's own facts (whose turn, the decisions made) are read at the point; the board
// once the message queue has played everything the rules posted up to it, so effects that an
// ability pass posted there (the reveal's) have landed on both devices alike. A card's effects
// count as a set.
//
// Sections: entries · taking · wire form · comparison
//
// Bytes: 32-bit integers little-endian; every list is its count followed by its entries.
//   Match · Snapshot · Turn · HostGoesFirst · RoomDraws · PlayerMoves · EnemyMoves · side · side
//   side: Id · CardCount · GeneratorSeed · GeneratorDraws · 3 slots · hand · draw pile · discard pile
//   card: Present · Suit · DefaultHealth · DefaultAttack · Health · Attack · PendingDamage · Sleep ·
//         Revealed · effects
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

class Card;
class Player;

class MatchDigest {
public:
    // entries
    struct CardState {
        int32_t Present = 0; // 0 for an empty slot
        int32_t Suit = 0;
        int32_t DefaultHealth = 0, DefaultAttack = 0;
        int32_t Health = 0, Attack = 0;
        int32_t PendingDamage = 0;
        int32_t Sleep = 0; // asleep while above 0
        int32_t Revealed = 0;
        std::vector<int32_t> Effects; // the active abilities, in value order
        [[nodiscard]] static CardState Of(const Card* card);
    };
    struct Side {
        int32_t Id = 0;
        int32_t CardCount = 0;
        int32_t GeneratorSeed = 0, GeneratorDraws = 0;
        std::array<CardState, 3> Slots;
        std::vector<CardState> Hand, DrawPile, DiscardPile;
    };
    // The point's own facts, read when the snapshot is taken.
    struct Point {
        int32_t Match = 0, Snapshot = 0;
        int32_t Turn = 0; // 1: the owner's player, -1: its opponent, 0: nobody's
        int32_t PlayerMoves = 0, EnemyMoves = 0;
    };

    Point At;
    int32_t HostGoesFirst = 0;
    int32_t RoomDraws = 0; // the room generator's position
    Side Player, Enemy;

    // taking: the board as it is now (GameBoard, the registry, the generators)
    [[nodiscard]] static Point PointNow(int32_t match, int32_t snapshot, int32_t playerMoves, int32_t enemyMoves);
    [[nodiscard]] static MatchDigest Take(const Point& at, bool hostGoesFirst);

    // wire form: written in the owner's view; read in the reader's (the writer's player is its enemy)
    [[nodiscard]] std::vector<uint8_t> ToBytes() const;
    [[nodiscard]] static std::optional<MatchDigest> FromBytesMirrored(std::span<const uint8_t> bytes);

    // comparison
    // Every field in order, named as in "Enemy.Hand[2].Health"; lists give their count first.
    [[nodiscard]] std::vector<std::pair<std::string, int32_t>> Fields() const;
    // "Enemy.Slots[1].Sleep: 2 vs 0"; empty when the two are equal.
    [[nodiscard]] static std::string FirstDifference(const MatchDigest& local, const MatchDigest& remote);
};
