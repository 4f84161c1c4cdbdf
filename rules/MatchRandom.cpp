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
    return source ? source() : std::nullopt;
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
    Current().players.clear();
}

std::shared_ptr<MatchRandom::Caches> MatchRandom::Save()
{
    return std::make_shared<Caches>(Caches{Current()});
}

void MatchRandom::Restore(const std::shared_ptr<Caches>& caches)
{
    Current() = caches ? caches->state : State{};
}
