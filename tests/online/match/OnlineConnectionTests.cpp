// A lost connection during an online match, two devices on one fake relay: the cut-off device
// never plays on alone; it returns to its seat, or ends the match as its loser, and the two
// devices name the same result.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "tests/online/TwoDevices.h"

namespace {

BoardManager::MultiplayerGameOver EndOn(TwoDevices& t, OnlineDevice& d)
{
    return t.With(d, [](MultiplayerManager&) { return BoardManager::instance->LastMultiplayerGameOver; });
}

// Both devices past the opening placements, in a running match.
void PlayIntoTheMatch(TwoDevices& t, uint32_t seedA, uint32_t seedB)
{
    ASSERT_TRUE(t.MeetInPublicRoom(seedA, seedB));
    ASSERT_TRUE(t.RunUntil(
        [&] { return t.A.watcher->FirstTurn != GamePhases::EmptyBoard && t.B.watcher->FirstTurn != GamePhases::EmptyBoard; },
        120.0));
}

} // namespace

TEST(OnlineConnection, ADeviceThatLosesTheRelayHoldsItsPlayAndReturnsToItsSeat)
{
    TwoDevices t(60, 60);
    PlayIntoTheMatch(t, 91, 92);
    const int sentBefore = t.B.MovesSent;
    t.With(t.B, [](MultiplayerManager& m) { std::static_pointer_cast<FakeNetworkingClient>(m.Client)->DropConnection(); });
    ASSERT_TRUE(t.RunUntil([&] { return t.B.online->ReturningToSeat(); }, 2.0));
    const int sentWhileAway = t.B.MovesSent;
    EXPECT_EQ(sentWhileAway, sentBefore);
    ASSERT_TRUE(t.RunUntil([&] { return !t.B.online->ReturningToSeat(); }, 30.0));
    EXPECT_TRUE(t.B.client->InRoom());
    EXPECT_TRUE(Log::Contains("Back in the seat of room"));
    EXPECT_EQ(t.A.watcher->Ended, 0);
    EXPECT_EQ(t.B.watcher->Ended, 0);
    // the match goes on to its end, the same on both
    ASSERT_TRUE(t.RunUntil([&] { return t.A.watcher->Ended > 0 && t.B.watcher->Ended > 0; }, 30 * 60.0));
    EXPECT_EQ(EndOn(t, t.A).Reason, EndOn(t, t.B).Reason);
    EXPECT_EQ(EndOn(t, t.A).Winner, -EndOn(t, t.B).Winner);
}

TEST(OnlineConnection, ADeviceThatCannotReturnLosesByDisconnectionAndItsOpponentWinsAfterTheTimeToLive)
{
    TwoDevices t(60, 60);
    PlayIntoTheMatch(t, 93, 94);
    const std::string cutOff = t.B.backend->Id;
    t.relay->Admits = [cutOff](const AuthenticationValues& v) {
        const auto it = v.Parameters.find("username");
        return it != v.Parameters.end() && !it->second.empty() && it->second != cutOff;
    };
    const double droppedAt = t.relay->Now;
    t.With(t.B, [](MultiplayerManager& m) { std::static_pointer_cast<FakeNetworkingClient>(m.Client)->DropConnection(); });
    double bEndedAt = -1.0, aEndedAt = -1.0;
    ASSERT_TRUE(t.RunUntil(
        [&] {
            t.relay->ExpireInactive();
            if (bEndedAt < 0 && t.B.watcher->Ended > 0) bEndedAt = t.relay->Now;
            if (aEndedAt < 0 && t.A.watcher->Ended > 0) aEndedAt = t.relay->Now;
            // the remaining device does not judge the absent one's turn meanwhile
            if (aEndedAt < 0 && t.A.online->OpponentAway()) {
                EXPECT_FALSE(t.A.online->WaitingForOpponent());
            }
            return aEndedAt >= 0 && bEndedAt >= 0;
        },
        120.0));
    EXPECT_EQ(EndOn(t, t.B).Reason, BoardManager::GameOverReason::PlayerDisconnected);
    EXPECT_EQ(EndOn(t, t.B).Winner, -1);
    EXPECT_EQ(EndOn(t, t.A).Reason, BoardManager::GameOverReason::PlayerDisconnected);
    EXPECT_EQ(EndOn(t, t.A).Winner, 1);
    EXPECT_GE(aEndedAt - droppedAt, 60.0 - 0.5); // the seat was kept for its time-to-live
    EXPECT_FALSE(t.B.online->IsPlayingMultiplayer());
    EXPECT_TRUE(t.RunUntil([&] { return t.B.online->errorMessage == "Connection lost" || Log::Contains("Connection lost"); }, 5.0));
}

TEST(OnlineConnection, WhenBothDevicesLoseTheRelayNeitherWins)
{
    TwoDevices t(60, 60);
    PlayIntoTheMatch(t, 95, 96);
    t.relay->Admits = [](const AuthenticationValues&) { return false; };
    for (OnlineDevice* d : {&t.A, &t.B})
        t.With(*d, [](MultiplayerManager& m) { std::static_pointer_cast<FakeNetworkingClient>(m.Client)->DropConnection(); });
    // the relay keeps both seats for their time-to-live, then the room goes; after that it is reached again
    t.RunUntil([&] {
        t.relay->ExpireInactive();
        return false;
    }, 61.0);
    t.relay->Admits = nullptr;
    ASSERT_TRUE(t.RunUntil([&] { return t.A.watcher->Ended > 0 && t.B.watcher->Ended > 0; }, 30.0));
    for (OnlineDevice* d : {&t.A, &t.B}) {
        EXPECT_EQ(EndOn(t, *d).Reason, BoardManager::GameOverReason::PlayerDisconnected) << d->Name;
        EXPECT_EQ(EndOn(t, *d).Winner, 0) << d->Name;
    }
}
