/*
 * Checks that the penalty end held in the backend's user data decides whether a new match may
 * start, and that a forfeit has it read again. PenaltyWorld joins a fake backend, a manager and a
 * poller in one scene. A test changes the shared timeDisconnected string, calls Reload() and then
 * asks the manager.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>

#include "engine/Log.h"
#include "online/match/MultiplayerManager.h"
#include "tests/online/services/FakeBackend.h"
#include "tests/online/services/ServiceWorld.h"

namespace {

using namespace std::chrono;

// Gives decimal milliseconds since 1970, the form the poller parses. It reads the real clock, and
// a negative offset gives a moment already past.
std::string MillisecondsFromNow(seconds offset)
{
    return std::to_string(duration_cast<milliseconds>((system_clock::now() + offset).time_since_epoch()).count());
}

// the backend's user data holds whatever the test last set ("" = no key)
struct PenaltyWorld {
    // Declared before world, so it is destroyed after it and the client never outlives its server.
    FakeBackend backend;
    std::shared_ptr<std::string> timeDisconnected = std::make_shared<std::string>();
    std::unique_ptr<ServiceWorld> world;
    PlayFabUserSettings* poller = nullptr;
    MultiplayerManager* online = nullptr;

    PenaltyWorld()
    {
        // The handler keeps its own shared pointer to the string and reads it at each request, so
        // a new value is served from the next load on.
        auto value = timeDisconnected;
        backend.On("/v1/user-data/read-only", [value](const FakeBackend::Request&) {
            // With an empty string the answer has an empty data object, not a key with an empty
            // value.
            nlohmann::json data = nlohmann::json::object();
            if (!value->empty()) data["TimeDisconnected"] = {{"value", *value}, {"lastUpdated", "2018-01-01T00:00:00Z"}};
            return FakeBackend::Answer{200, {{"data", data}}};
        });
        world = std::make_unique<ServiceWorld>(backend.Url());
        online = world->scene().CreateObject("MultiplayerManager")->AddComponent<MultiplayerManager>();
        poller = world->scene().CreateObject("PlayFabUserSettings")->AddComponent<PlayFabUserSettings>();
        world->Frame();
    }
    // a fresh read of the user data, as after a forfeit
    bool Reload()
    {
        poller->ForceRefresh();
        world->Frame();
        return world->StepUntil([&] { return poller->IsReady(); }, 2.0);
    }
};

} // namespace

TEST(CanStartNewMatch, FollowsThePenaltysEndOnceTheUserDataHasLoaded)
{
    PenaltyWorld p;
    *p.timeDisconnected = MillisecondsFromNow(seconds(60));
    // Until the user data is there the answer is no, so a penalty cannot be dodged by starting
    // early.
    EXPECT_FALSE(p.online->CanStartNewMatch()) << "not loaded yet";
    ASSERT_TRUE(p.world->StepUntil([&] { return p.poller->IsReady(); }, 2.0));
    EXPECT_FALSE(p.online->CanStartNewMatch()) << "a minute to go";

    *p.timeDisconnected = MillisecondsFromNow(seconds(-1));
    ASSERT_TRUE(p.Reload());
    EXPECT_TRUE(p.online->CanStartNewMatch()) << "a second after the end";

    // a key that goes away keeps the last end, which has passed
    p.timeDisconnected->clear();
    ASSERT_TRUE(p.Reload());
    EXPECT_TRUE(p.online->CanStartNewMatch());
}

TEST(ForfeitMatch, CallsTheServerFunctionOnItsOwnObjectRereadsThePenaltyAndLeaves)
{
    PenaltyWorld p;
    p.backend.On("/v1/function", [](const FakeBackend::Request&) {
        return FakeBackend::Answer{200, {{"name", "ForfeitGame"}, {"error", nullptr}}};
    });
    ASSERT_TRUE(p.world->StepUntil([&] { return p.poller->IsReady(); }, 2.0));
    // Counted after the first load and before the forfeit, so a higher count later can come only
    // from a new read.
    const size_t loadsBefore = p.backend.Requests("/v1/user-data/read-only").size();
    // Set first so that the check for false after the forfeit proves a change.
    p.online->SetIsPlayingMultiplayer(true);

    p.online->ForfeitMatch();
    EXPECT_NE(p.world->scene().Find("ForfeitRequestGameObject"), nullptr);
    EXPECT_TRUE(Log::Contains("Exiting to title"));
    EXPECT_FALSE(p.online->IsPlayingMultiplayer());
    ASSERT_TRUE(p.world->StepUntil([&] { return Log::Contains("Successfully invoked PlayFab cloud script: ForfeitGame"); }, 3.0));
    // One more frame, because a destroyed object is freed at the end of a frame.
    p.world->Frame();
    EXPECT_EQ(p.world->scene().Find("ForfeitRequestGameObject"), nullptr) << "the object goes once the call succeeded";
    EXPECT_EQ(p.backend.Requests("/v1/function").size(), 1u);
    // The limit of one second is below the poller's shortest gap of two, which keeps the forced
    // read apart from an ordinary poll.
    EXPECT_TRUE(p.world->StepUntil([&] { return p.backend.Requests("/v1/user-data/read-only").size() > loadsBefore; }, 1.0))
        << "the penalty is read again at once, not at the next poll";
}
