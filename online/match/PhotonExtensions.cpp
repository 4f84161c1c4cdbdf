/*
 * Passes generator requests on to MatchRandom and reads or writes small whole numbers in room and
 * member properties. A static initializer gives MatchRandom a callback for the current room's
 * seed, so the generator calls below carry no room argument. Reads go through ReadInt, which turns
 * anything unusable into 0, and writes go through WriteOne, which needs a live client.
 */
#include "online/match/PhotonExtensions.h"

#include <limits>
#include <optional>

#include "engine/Log.h"
#include "online/services/Networking.h"
#include "rules/MatchRandom.h"
#include "rules/battle/Player.h"

std::shared_ptr<PhotonExtensions::RandomCaches> PhotonExtensions::SaveRandomCaches()
{
    return MatchRandom::Save();
}

void PhotonExtensions::RestoreRandomCaches(const std::shared_ptr<RandomCaches>& caches)
{
    MatchRandom::Restore(caches);
}

namespace {

const Room* CurrentRoom()
{
    const std::shared_ptr<NetworkingClient>& client = Networking::Client();
    // The Room is not owned here, so callers use the pointer at once and don't keep it.
    return client ? client->CurrentRoom() : nullptr;
}

// The rules' generators follow the room this process is in.
[[maybe_unused]] const bool roomSeedInstalled = [] {
    // The callback looks the room up afresh on each call, so joining or leaving needs no new
    // registration. No room gives nullopt, while a room without a usable seed gives 0.
    MatchRandom::SetRoomSeedSource([]() -> std::optional<int32_t> {
        const Room* room = CurrentRoom();
        if (!room) return std::nullopt;
        return PhotonExtensions::GetSeed(*room);
    });
    return true;
}();

int32_t ReadInt(const NetValue& properties, const char* key)
{
    if (!properties.is_object()) return 0;
    auto it = properties.find(key);
    if (it == properties.end() || !it->is_number()) return 0;
    // The range is checked before narrowing: 3000000000 gives 0 instead of wrapping to a negative
    // number.
    const double v = it->get<double>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return 0;
    return static_cast<int32_t>(it->get<int64_t>());
}

void WriteOne(const RoomMember& member, const char* key, int32_t value)
{
    // Without a client the value is dropped and the caller is not told.
    if (const std::shared_ptr<NetworkingClient>& client = Networking::Client()) {
        client->SetPlayerCustomProperties(member, NetValue{{key, value}});
    }
}
} // namespace

int32_t PhotonExtensions::GetSeed(const Room& room)
{
    return ReadInt(room.CustomProperties, SeedPropertyName);
}

int32_t PhotonExtensions::PlayerSeed(int32_t roomSeed, int32_t playerId)
{
    return MatchRandom::PlayerSeed(roomSeed, playerId);
}

std::shared_ptr<RandomNumbers> PhotonExtensions::GetRandom(const Player& player)
{
    return MatchRandom::ForPlayer(player.Id());
}

std::shared_ptr<RandomNumbers> PhotonExtensions::GetRandom(int32_t playerId)
{
    return MatchRandom::ForPlayer(playerId);
}

std::shared_ptr<RandomNumbers> PhotonExtensions::GetRoomRandom()
{
    return MatchRandom::ForRoom();
}

void PhotonExtensions::FlushRandomCache()
{
    MatchRandom::FlushPlayerCache();
}

Characters PhotonExtensions::GetCharacterType(const RoomMember& member)
{
    // A member that has not published a character reads as the value 0.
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
