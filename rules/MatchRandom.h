#pragma once
// The random generators of a match's rules. In an online room each player has a generator of its
// own, seeded from the room's "Seed" and the player's id, and the room has one more (the coin that
// decides who opens), so both devices draw the same numbers for the same player in the same order.
// Outside a room every request answers the shared source MyExtensions::Random().
//
// The rules know nothing of rooms: the online layer installs the source of the current room's
// seed (SetRoomSeedSource); without one every match is outside a room.
//
// Each match of a room plays from a seed of its own, made from the room's seed and the match's
// number within the room (BeginMatch), read once when the match begins: so nothing drawn in one
// match carries over into the next, both devices start every match from the same generators,
// and a change of the room's seed while a match runs is logged and left for the next one.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "rules/RandomNumbers.h"

class MatchRandom {
public:
    using RoomSeedSource = std::function<std::optional<int32_t>()>; // empty optional: not in a room

    static void SetRoomSeedSource(RoomSeedSource source);

    // A player's generator, made anew whenever the room's seed differs from the one it was made from.
    [[nodiscard]] static std::shared_ptr<RandomNumbers> ForPlayer(int32_t playerId);
    [[nodiscard]] static std::shared_ptr<RandomNumbers> ForRoom();
    static void FlushPlayerCache(); // and forgets the match's seed: the room is being left

    // The room's match `match` begins: every generator is made anew from MatchSeed.
    static void BeginMatch(int32_t roomSeed, int32_t match);
    // The seed of the room's match number `match`: the room's own for the first (0), a mix of the
    // two for every later one, always within 0 to 2147483646 like a room's seed.
    [[nodiscard]] static int32_t MatchSeed(int32_t roomSeed, int32_t match);
    // The seed the generators follow now (nothing outside a room).
    [[nodiscard]] static std::optional<int32_t> CurrentSeed();
    // The seed a player's generator starts from: the room's seed plus the id's parity, kept within
    // 32 bits.
    [[nodiscard]] static int32_t PlayerSeed(int32_t roomSeed, int32_t playerId);

    // A process that runs two devices side by side (tests) keeps each device's generators apart;
    // the saved state shares the generator objects, so draws made after saving show in it.
    struct Caches;
    [[nodiscard]] static std::shared_ptr<Caches> Save();
    static void Restore(const std::shared_ptr<Caches>& caches); // null: empty caches
};
