#include "rules/MatchRandom.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/rules/RulesLogCapture.h"

namespace {

std::vector<int32_t> Draw(RandomNumbers& r, int n = 6)
{
    std::vector<int32_t> out;
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) out.push_back(r.Next(0, 1000000));
    return out;
}

// a room whose seed the test sets, and empty caches around each test
class MatchRandomTest : public ::testing::Test {
protected:
    std::optional<int32_t> roomSeed = 4242;
    void SetUp() override
    {
        MatchRandom::Restore(nullptr);
        MatchRandom::SetRoomSeedSource([this] { return roomSeed; });
    }
    void TearDown() override
    {
        MatchRandom::SetRoomSeedSource(nullptr);
        MatchRandom::Restore(nullptr);
    }
};

TEST_F(MatchRandomTest, EachMatchOfARoomStartsFromItsOwnSeedAndTheFirstFromTheRoomsOwn)
{
    struct Case {
        int32_t Room, Match;
    };
    std::vector<int32_t> seen;
    for (const Case& c : {Case{4242, 0}, Case{4242, 1}, Case{4242, 2}, Case{2147483646, 1}, Case{0, 7}, Case{-5, 3}}) {
        const int32_t s = MatchRandom::MatchSeed(c.Room, c.Match);
        EXPECT_EQ(s, MatchRandom::MatchSeed(c.Room, c.Match)); // the same on both devices
        if (c.Match == 0) EXPECT_EQ(s, c.Room);
        else EXPECT_TRUE(s >= 0 && s <= 2147483646) << s; // a room seed's range, so PlayerSeed stays within 32 bits
        seen.push_back(s);
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());

    // the player's generator of match 1 is made anew from that match's seed, not carried on
    MatchRandom::BeginMatch(4242, 0);
    const auto first = MatchRandom::ForPlayer(1);
    (void)Draw(*first);
    MatchRandom::BeginMatch(4242, 1);
    const auto second = MatchRandom::ForPlayer(1);
    EXPECT_NE(second, first);
    RandomNumbers fresh(MatchRandom::PlayerSeed(MatchRandom::MatchSeed(4242, 1), 1));
    EXPECT_EQ(Draw(*second), Draw(fresh));
    EXPECT_EQ(MatchRandom::ForRoom()->Seed(), MatchRandom::MatchSeed(4242, 1)); // a new coin
}

TEST_F(MatchRandomTest, ARoomSeedChangedDuringAMatchIsLoggedOnceAndLeftForTheNext)
{
    RulesLogCapture log;
    MatchRandom::BeginMatch(4242, 0);
    const auto player = MatchRandom::ForPlayer(2);
    const auto room = MatchRandom::ForRoom();
    roomSeed = 99;
    EXPECT_EQ(MatchRandom::ForPlayer(2), player);
    EXPECT_EQ(MatchRandom::ForRoom(), room);
    EXPECT_EQ(MatchRandom::CurrentSeed(), 4242);
    const auto warned = std::count_if(log.Lines.begin(), log.Lines.end(), [](const auto& l) {
        return l.first == RulesLog::Level::Warning &&
            l.second == "The room's seed changed to 99 during the match; the match keeps playing from 4242";
    });
    EXPECT_EQ(warned, 1);
    // outside a room nothing is fixed, and leaving the room forgets the match
    MatchRandom::FlushPlayerCache();
    EXPECT_EQ(MatchRandom::CurrentSeed(), 99);
    roomSeed.reset();
    EXPECT_EQ(MatchRandom::CurrentSeed(), std::nullopt);
}

} // namespace
