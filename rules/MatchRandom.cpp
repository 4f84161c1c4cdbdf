#include "rules/MatchRandom.h"

#include <limits>
#include <map>
#include <utility>

#include <fmt/format.h>

#include "rules/MyExtensions.h"
#include "rules/RulesLog.h"

namespace {

struct Cached {
    int32_t seed = 0; // the room seed it was made from
    std::shared_ptr<RandomNumbers> random;
};

struct State {
    std::map<int32_t, Cached> players; // by Player.Id
    Cached room;
    int32_t seed = 0; // the last room seed seen
    // while a match runs: the seed it plays from, the room's seed it was made from, and the last
    // different room seed already reported
    std::optional<int32_t> matchSeed;
    int32_t matchRoomSeed = 0;
    std::optional<int32_t> reportedChange;
};

State& Current()
{
    static State state;
    return state;
}

MatchRandom::RoomSeedSource& SeedSource()
{
    static MatchRandom::RoomSeedSource source;
    return source;
}

std::optional<int32_t> RoomSeed()
{
    const MatchRandom::RoomSeedSource& source = SeedSource();
    const std::optional<int32_t> room = source ? source() : std::nullopt;
    State& s = Current();
    if (!room || !s.matchSeed) return room;
    if (*room != s.matchRoomSeed && s.reportedChange != *room) {
        s.reportedChange = *room;
        RulesLog::Warning(fmt::format("The room's seed changed to {0} during the match; the match keeps playing from {1}", *room,
                                      s.matchRoomSeed));
    }
    return s.matchSeed;
}

} // namespace

struct MatchRandom::Caches {
    State state;
};

void MatchRandom::SetRoomSeedSource(RoomSeedSource source)
{
    SeedSource() = std::move(source);
}

int32_t MatchRandom::PlayerSeed(int32_t roomSeed, int32_t playerId)
{
    const int64_t d = playerId % 2;
    const int64_t s = roomSeed;
    const int64_t sum = s < std::numeric_limits<int32_t>::max() - d ? s + d : s - d;
    // an id of the wrong sign at the bottom of the range must not wrap either
    return sum < std::numeric_limits<int32_t>::min() ? static_cast<int32_t>(s + 1) : static_cast<int32_t>(sum);
}

std::shared_ptr<RandomNumbers> MatchRandom::ForPlayer(int32_t playerId)
{
    const std::optional<int32_t> roomSeed = RoomSeed();
    if (!roomSeed) return MyExtensions::Random();
    State& s = Current();
    auto it = s.players.find(playerId);
    // each entry keeps the seed it was made from, so every player's generator follows a new seed
    if (it == s.players.end() || it->second.seed != *roomSeed || s.seed != *roomSeed) {
        s.seed = *roomSeed;
        const int32_t playerSeed = PlayerSeed(s.seed, playerId);
        RulesLog::Info(fmt::format("Setting seed {0} for player {1}", playerSeed, playerId));
        it = s.players.insert_or_assign(playerId, Cached{*roomSeed, std::make_shared<RandomNumbers>(playerSeed)}).first;
    }
    return it->second.random;
}

std::shared_ptr<RandomNumbers> MatchRandom::ForRoom()
{
    const std::optional<int32_t> roomSeed = RoomSeed();
    if (!roomSeed) return MyExtensions::Random();
    State& s = Current();
    if (s.room.random && s.room.seed == *roomSeed) return s.room.random;
    RulesLog::Info(fmt::format("Creating room-wide RNG: {0}", *roomSeed));
    s.room = Cached{*roomSeed, std::make_shared<RandomNumbers>(*roomSeed)};
    s.seed = *roomSeed;
    return s.room.random;
}

void MatchRandom::FlushPlayerCache()
{
    State& s = Current();
    s.players.clear();
    s.matchSeed.reset();
    s.reportedChange.reset();
}

int32_t MatchRandom::MatchSeed(int32_t roomSeed, int32_t match)
{
    if (match <= 0) return roomSeed;
    // 32-bit unsigned arithmetic that wraps, the same on every compiler and processor
    uint32_t x = static_cast<uint32_t>(roomSeed) ^ (static_cast<uint32_t>(match) * 0x9E3779B9u);
    x ^= x >> 16;
    x *= 0x85EBCA6Bu;
    x ^= x >> 13;
    x *= 0xC2B2AE35u;
    x ^= x >> 16;
    return static_cast<int32_t>(x % 2147483647u);
}

void MatchRandom::BeginMatch(int32_t roomSeed, int32_t match)
{
    State& s = Current();
    s.players.clear();
    s.room = Cached{};
    s.matchRoomSeed = roomSeed;
    s.matchSeed = MatchSeed(roomSeed, match);
    s.reportedChange.reset();
    RulesLog::Info(fmt::format("Match {0} of the room plays from seed {1} (the room's {2})", match, *s.matchSeed, roomSeed));
}

std::optional<int32_t> MatchRandom::CurrentSeed()
{
    return RoomSeed();
}

std::shared_ptr<MatchRandom::Caches> MatchRandom::Save()
{
    return std::make_shared<Caches>(Caches{Current()});
}

void MatchRandom::Restore(const std::shared_ptr<Caches>& caches)
{
    Current() = caches ? caches->state : State{};
}
