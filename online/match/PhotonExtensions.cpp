/*
 * Gives the devices in a room matching random sequences, and reads and writes each member's
 * character and stage as custom properties. Generators are seeded from a number in the room's
 * properties, so the draws themselves need not be exchanged; two devices stay alike only while
 * both draw from a generator equally often and in the same order. Generators are built on first
 * request, kept in file-level variables and replaced when the room's seed changes. Outside a room,
 * callers get MyExtensions::Random() instead.
 */
#include "online/match/PhotonExtensions.h"

#include <limits>

#include "engine/Log.h"
#include "online/services/Networking.h"
#include "rules/MyExtensions.h"
#include "rules/battle/Player.h"

namespace {
struct Cached {
    int32_t seed = 0; // the room seed it was made from
    std::shared_ptr<RandomNumbers> random;
};
std::map<int32_t, Cached> randoms; // by Player.Id
Cached roomRandom;
// The room seed used when a generator was last built, for a player or for the room.
int32_t seed = 0;
} // namespace

// Mirrors the three variables above in the same order, because SaveRandomCaches fills it by
// position.
struct PhotonExtensions::RandomCaches {
    std::map<int32_t, Cached> randoms;
    Cached roomRandom;
    int32_t seed = 0;
};

// The copy shares the generator objects, so restoring it brings back which generators are in use,
// not how far they had been drawn.
std::shared_ptr<PhotonExtensions::RandomCaches> PhotonExtensions::SaveRandomCaches()
{
    return std::make_shared<RandomCaches>(RandomCaches{randoms, roomRandom, seed});
}

// A null argument empties all three variables.
void PhotonExtensions::RestoreRandomCaches(const std::shared_ptr<RandomCaches>& caches)
{
    const RandomCaches fresh;
    const RandomCaches& c = caches ? *caches : fresh;
    randoms = c.randoms;
    roomRandom = c.roomRandom;
    seed = c.seed;
}

namespace {

const Room* CurrentRoom()
{
    const std::shared_ptr<NetworkingClient>& client = Networking::Client();
    return client ? client->CurrentRoom() : nullptr;
}

// A missing key, a value that isn't a number and one outside the int32 range all read as 0, so
// callers can't tell these from a stored 0.
int32_t ReadInt(const NetValue& properties, const char* key)
{
    if (!properties.is_object()) return 0;
    auto it = properties.find(key);
    if (it == properties.end() || !it->is_number()) return 0;
    const double v = it->get<double>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return 0;
    return static_cast<int32_t>(it->get<int64_t>());
}

void WriteOne(const RoomMember& member, const char* key, int32_t value)
{
    if (const std::shared_ptr<NetworkingClient>& client = Networking::Client()) {
        client->SetPlayerCustomProperties(member, NetValue{{key, value}});
    }
}
} // namespace

int32_t PhotonExtensions::GetSeed(const Room& room)
{
    return ReadInt(room.CustomProperties, SeedPropertyName);
}

// Adds the id's parity to the room seed, so neighbouring ids get different seeds: with room seed
// 10, id 1 gets 11 and id 2 gets 10. Near the top it subtracts instead of overflowing: at
// 2147483647, id 1 gets 2147483646. The sum is made in 64 bits so the range can be tested before
// narrowing.
int32_t PhotonExtensions::PlayerSeed(int32_t roomSeed, int32_t playerId)
{
    const int64_t d = playerId % 2;
    const int64_t s = roomSeed;
    const int64_t sum = s < std::numeric_limits<int32_t>::max() - d ? s + d : s - d;
    // an id of the wrong sign at the bottom of the range must not wrap either
    return sum < std::numeric_limits<int32_t>::min() ? static_cast<int32_t>(s + 1) : static_cast<int32_t>(sum);
}

std::shared_ptr<RandomNumbers> PhotonExtensions::GetRandom(const Player& player)
{
    return GetRandom(player.Id());
}

std::shared_ptr<RandomNumbers> PhotonExtensions::GetRandom(int32_t playerId)
{
    const Room* room = CurrentRoom();
    if (!room) return MyExtensions::Random();
    const int32_t roomSeed = GetSeed(*room);
    auto it = randoms.find(playerId);
    // each entry keeps the seed it was made from, so every player's generator follows a new seed
    if (it == randoms.end() || it->second.seed != roomSeed || seed != roomSeed) {
        seed = roomSeed;
        const int32_t playerSeed = PlayerSeed(seed, playerId);
        Log::Info("Setting seed {0} for player {1}", playerSeed, playerId);
        it = randoms.insert_or_assign(playerId, Cached{roomSeed, std::make_shared<RandomNumbers>(playerSeed)}).first;
    }
    return it->second.random;
}

std::shared_ptr<RandomNumbers> PhotonExtensions::GetRoomRandom()
{
    const Room* room = CurrentRoom();
    if (!room) return MyExtensions::Random();
    const int32_t roomSeed = GetSeed(*room);
    if (roomRandom.random && roomRandom.seed == roomSeed) return roomRandom.random;
    Log::Info("Creating room-wide RNG: {0}", roomSeed);
    roomRandom = Cached{roomSeed, std::make_shared<RandomNumbers>(roomSeed)};
    // Player generators made from the old seed are still replaced after this, since GetRandom also
    // compares the seed kept in each entry.
    seed = roomSeed;
    return roomRandom.random;
}

void PhotonExtensions::FlushRandomCache()
{
    randoms.clear();
}

// A member without the property yields the enum value numbered 0.
Characters PhotonExtensions::GetCharacterType(const RoomMember& member)
{
    return static_cast<Characters>(ReadInt(member.CustomProperties, CharacterTypeKeyName));
}

Stage PhotonExtensions::GetStageType(const RoomMember& member)
{
    return static_cast<Stage>(ReadInt(member.CustomProperties, StageTypeKeyName));
}

void PhotonExtensions::SetCharacterType(const RoomMember& member, Characters character)
{
    WriteOne(member, CharacterTypeKeyName, static_cast<int32_t>(character));
}

void PhotonExtensions::SetStageType(const RoomMember& member, Stage stage)
{
    WriteOne(member, StageTypeKeyName, static_cast<int32_t>(stage));
}
