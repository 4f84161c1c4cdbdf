#pragma once
// A small digest of the board at a fixed point of a round (after the initial setup and after
// every attack): which cards lie in the battle slots and hands, with their default values, and how
// many cards each side has left. Both devices take one at the same points; the host sends its
// checksum bytes and the guest compares them with its own, so two devices that drift apart are
// noticed. Current health and pending damage are left out on purpose: they change while the
// animations play, at a moment that differs between devices.
//
// Sections: card entries · taking and restoring · wire form · comparison and text
//
// Checksum bytes (32-bit integers little-endian, a boolean one byte), in the sender's view:
//   Id · PlayerCardCount · 3 battle slots · n · n hand cards · EnemyCardCount · 3 slots · m · m cards
// each card entry 13 bytes: IsNull, Health, Attack, Suit; a whole checksum 98 + 13 (n + m) bytes.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "rules/CardSuit.h"

class Card;

class GameplaySnapshot {
public:
    // card entries
    struct CardDefinition {
        int32_t Health = 0;
        int32_t Attack = 0;
        CardSuit Suit{}; // 0 for an empty slot
        bool IsNull = true;

        [[nodiscard]] static CardDefinition Of(const Card* card); // null: an empty slot
        [[nodiscard]] int32_t GetHashCode() const;
        [[nodiscard]] std::string ToString() const; // "Null" or "Card(Suit,Health,Attack)"
        friend bool operator==(const CardDefinition& a, const CardDefinition& b) { return a.GetHashCode() == b.GetHashCode(); }
    };
    static constexpr size_t CardBytes = 13;
    static constexpr size_t FixedBytes = 98;

    int32_t Id = 0;
    int32_t PlayerCardCount = 0;
    std::array<CardDefinition, 3> PlayerCardsInPlay;
    std::vector<CardDefinition> PlayerCardsInHand;
    int32_t EnemyCardCount = 0;
    std::array<CardDefinition, 3> EnemyCardsInPlay;
    std::vector<CardDefinition> EnemyCardsInHand;

    // taking and restoring
    GameplaySnapshot() = default;
    // Reads the board now (GameBoard and the registry) and logs "Taking snapshot: id-player-enemy".
    [[nodiscard]] static GameplaySnapshot Take(int32_t id);
    // The other device's checksum read in this device's view (its player side is our enemy side),
    // logged "Restored snapshot: …"; nothing when the bytes end before the counts they announce.
    [[nodiscard]] static std::optional<GameplaySnapshot> FromChecksum(std::span<const uint8_t> bytes);

    // wire form, in the owner's view
    [[nodiscard]] std::vector<uint8_t> ToChecksum() const;

    // comparison and text
    [[nodiscard]] int32_t GetHashCode() const;
    [[nodiscard]] bool Equals(const GameplaySnapshot& other) const { return GetHashCode() == other.GetHashCode(); }
    friend bool operator==(const GameplaySnapshot& a, const GameplaySnapshot& b) { return a.Equals(b); }
    [[nodiscard]] std::string ToString() const; // "Snapshot(id,player,enemy,playerHand,enemyHand)"
    [[nodiscard]] std::string Describe() const; // every field, for a mismatch report
    // The first field where the two differ, e.g. "EnemyCardsInHand[2]: Card(Health,3,3) vs Null";
    // empty when every field is equal.
    [[nodiscard]] static std::string FirstDifference(const GameplaySnapshot& local, const GameplaySnapshot& remote);
};
