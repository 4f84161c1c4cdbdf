/*
 * Follows the poller from login through the first load to repeated polls, forced refreshes and
 * failures. Time is virtual and moves when a test steps the world, so minutes of polling need no
 * real waiting. IsReady() shows that a load has ended and PollIteration() counts them, and the
 * tests wait on these two before they look at the penalty or the log.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "tests/online/services/FakeBackend.h"
#include "tests/online/services/ServiceWorld.h"

namespace {

using namespace std::chrono;

// The first frame starts the login, so a test sets its routes before it calls this.
PlayFabUserSettings* AddPoller(ServiceWorld& world)
{
    auto* poller = world.scene().CreateObject("PlayFabUserSettings")->AddComponent<PlayFabUserSettings>();
    world.Frame(); // Start
    return poller;
}

TEST(PlayFabUserSettings, TimeDisconnectedIsMillisecondsSince1970Utc)
{
    const auto end = PlayFabUserSettings::ParseTimeDisconnected("1514764800000");
    ASSERT_TRUE(end);
    // 1514764800000 ms are 1514764800 s, or exactly 17532 days of 86400 s, which leads from 1970
    // to the start of 2018.
    EXPECT_EQ(*end, sys_days{year{2018} / January / 1});
    EXPECT_FALSE(PlayFabUserSettings::ParseTimeDisconnected(""));
    // The text must be a number to its end; the leading 12 is not accepted by itself.
    EXPECT_FALSE(PlayFabUserSettings::ParseTimeDisconnected("12abc"));
}

TEST(PlayFabUserSettings, LogsInLoadsThePenaltyAndPollsAtDoublingIntervalsUpTo128Seconds)
{
    FakeBackend backend;
    backend.On("/v1/user-data/read-only", [](const FakeBackend::Request&) {
        return FakeBackend::Answer{
            200, {{"data", {{"TimeDisconnected", {{"value", "1514764800000"}, {"lastUpdated", "2018-01-01T00:00:00Z"}}}}}}};
    });
    ServiceWorld world(backend.Url());
    PlayFabUserSettings* poller = AddPoller(world);
    EXPECT_TRUE(Log::Contains("PlayFabUserSettings.LoginUser()"));
    ASSERT_TRUE(world.StepUntil([&] { return poller->IsReady(); }, 1.0));
    EXPECT_TRUE(Log::Contains("OnLoginResult.PlayFabId => 0123456789ABCDEF"));
    EXPECT_TRUE(Log::Contains("Loading PlayFab user settings"));
    EXPECT_TRUE(Log::Contains("Loaded PlayFab user settings in "));
    ASSERT_TRUE(poller->PunishmentEndDate());
    EXPECT_EQ(*poller->PunishmentEndDate(), sys_days{year{2018} / January / 1});

    // the gaps between loads, in virtual time
    std::vector<double> loads{world.Now()};
    // The load that made the poller ready is the first, and its time is already in the list.
    int seen = 1;
    // The eight gaps add up to 382 seconds, so 700 is enough and still ends the loop if polling
    // stops.
    while (loads.size() < 9 && world.Now() < 700.0) {
        world.Step();
        if (poller->PollIteration() > seen) {
            seen = poller->PollIteration();
            loads.push_back(world.Now());
        }
    }
    ASSERT_EQ(loads.size(), 9u);
    // The gap doubles from 2 and stops at 128: the eighth would be 256 without the cap.
    const double expected[] = {2, 4, 8, 16, 32, 64, 128, 128};
    for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(loads[i + 1] - loads[i], expected[i], 0.1) << "gap " << i;
    EXPECT_TRUE(Log::Contains("Polling for changes again in 128 seconds"));
    EXPECT_EQ(backend.Requests("/v1/login").size(), 1u) << "logged in once";

    // a forced refresh loads at once and starts the intervals again
    poller->ForceRefresh();
    // The count returning to 1 tells the new load from the earlier ones, as the poller was ready
    // before too.
    world.StepUntil([&] { return poller->PollIteration() == 1 && poller->IsReady(); }, 1.0);
    const double refreshed = world.Now();
    world.StepUntil([&] { return poller->PollIteration() == 2; }, 5.0);
    // Two seconds again, where the next ordinary gap would have been 128.
    EXPECT_NEAR(world.Now() - refreshed, 2.0, 0.1);
}

TEST(PlayFabUserSettings, AFailedLoadCountsAsDoneAndKeepsTheLastPenalty)
{
    FakeBackend backend;
    std::atomic<int> calls{0};
    backend.On("/v1/user-data/read-only", [&](const FakeBackend::Request&) {
        // The first load succeeds and later ones fail. The value comes without lastUpdated, so the
        // penalty is read without that field.
        if (calls++ == 0) return FakeBackend::Answer{200, {{"data", {{"TimeDisconnected", {{"value", "1514764800000"}}}}}}};
        return FakeBackend::Error(500, 1200, "database away");
    });
    ServiceWorld world(backend.Url());
    PlayFabUserSettings* poller = AddPoller(world);
    // The second load is the first to fail, so reaching 2 shows that a failure is counted.
    ASSERT_TRUE(world.StepUntil([&] { return poller->PollIteration() == 2; }, 5.0));
    EXPECT_TRUE(poller->IsReady());
    EXPECT_EQ(*poller->PunishmentEndDate(), sys_days{year{2018} / January / 1});
    // The next gap is 4 seconds, so 6 leaves room; a failed load neither stops the polling nor
    // clears the penalty.
    ASSERT_TRUE(world.StepUntil([&] { return poller->PollIteration() == 3; }, 6.0)) << "polling goes on";
}

TEST(PlayFabUserSettings, WithTheBackendAwayTheLoginIsTriedEveryTwoSecondsAndNothingLoads)
{
    FakeBackend backend;
    backend.On("/v1/login", [](const FakeBackend::Request&) { return FakeBackend::Error(500, 1200, "down"); });
    ServiceWorld world(backend.Url());
    PlayFabUserSettings* poller = AddPoller(world);
    // Nine seconds lie between the fifth try at 8 and a sixth at 10, so the count does not hang on
    // a step at the edge.
    world.StepFor(9.0);
    EXPECT_EQ(Log::Count("PlayFabUserSettings.LoginUser()"), 5); // at 0, 2, 4, 6 and 8 s
    EXPECT_EQ(backend.Requests("/v1/login").size(), 5u);
    EXPECT_FALSE(poller->IsReady());
    // User data is not asked for until a login has succeeded.
    EXPECT_TRUE(backend.Requests("/v1/user-data/read-only").empty());
    EXPECT_TRUE(Log::Contains("PlayFabAuth.OnLoginError : Error 500: down", LogLevel::Error));
}

TEST(PlayFabUserSettings, AnEmptyDisplayNameReadsAsAgentAlfie)
{
    PlayFabUserSettings::SetPlayFabUserAlias("");
    EXPECT_EQ(PlayFabUserSettings::PlayFabUserAlias(), "Agent Alfie");
    PlayFabUserSettings::SetPlayFabUserAlias("Whiskers");
    EXPECT_EQ(PlayFabUserSettings::PlayFabUserAlias(), "Whiskers");
    // The alias is static, so it is put back to empty for the tests that follow.
    PlayFabUserSettings::SetPlayFabUserAlias("");
}

} // namespace
