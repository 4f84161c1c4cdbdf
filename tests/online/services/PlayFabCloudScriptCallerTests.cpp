/*
 * Runs a cloud script call against a backend that keeps failing, and against one that fails once,
 * to check the retries and the end of the calling object. Forfeit does the driving in its
 * constructor: it logs in, starts the call and steps the world until the object is gone. The
 * route's answer must therefore be set before a Forfeit is built, and the tests inspect the
 * results afterwards.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "online/services/PlayFabCloudScriptCaller.h"
#include "tests/online/services/FakeBackend.h"
#include "tests/online/services/ServiceWorld.h"

namespace {

struct Forfeit {
    ServiceWorld& world;
    // Turns false when the object is destroyed, which is how the loop below learns that the caller
    // has finished.
    Ref<GameObject> object;
    std::vector<double> sentAt; // virtual times of the calls

    explicit Forfeit(ServiceWorld& w, FakeBackend& backend) : world(w)
    {
        w.client().Login(BackendClient::LoginKind::Custom, "device", true, nullptr, nullptr);
        w.StepUntil([&] { return w.client().IsClientLoggedIn(); }, 1.0);
        GameObject* o = w.scene().CreateObject("ForfeitRequestGameObject");
        o->AddComponent<PlayFabCloudScriptCaller>()->Execute(PlayFabCloudScriptCaller::ForfeitGameFunctionName);
        object = o;
        size_t seen = 0;
        // The limit of 30 virtual seconds makes a caller that never ends fail the test instead of
        // hanging it.
        while (object && w.Now() < 30.0) {
            w.Step();
            // Notes the time of the step in which a request was first seen, not the moment it was
            // sent, hence the tolerance in the test of the gaps.
            for (const size_t n = backend.Requests("/v1/function").size(); seen < n; ++seen) sentAt.push_back(w.Now());
        }
    }
};

TEST(PlayFabCloudScriptCaller, FailingCallsAreRetriedOneTwoAndFourSecondsApartThenGivenUp)
{
    FakeBackend backend;
    backend.On("/v1/function", [](const FakeBackend::Request&) { return FakeBackend::Error(500, 1200, "database away"); });
    ServiceWorld world(backend.Url());
    Forfeit f(world, backend);
    EXPECT_FALSE(f.object) << "the object goes after the last attempt";
    const auto calls = backend.Requests("/v1/function");
    // The first call and three retries. Counted from the first, they come at about 0, 1, 3 and 7
    // seconds, well inside the limit.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].Body, (nlohmann::json{{"name", "ForfeitGame"}, {"revision", "live"}}));
    ASSERT_EQ(f.sentAt.size(), 4u);
    const double gaps[] = {1, 2, 4};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(f.sentAt[i + 1] - f.sentAt[i], gaps[i], 0.1) << i;
    EXPECT_EQ(Log::Count("PlayFab cloud script call failed with error: 1200 - database away"), 4);
    EXPECT_TRUE(Log::Contains("Retrying function call in: 1"));
    EXPECT_TRUE(Log::Contains("Retrying function call in: 4"));
    EXPECT_TRUE(Log::Contains("Failed to execute PlayFab cloud script: ForfeitGame", LogLevel::Error));
}

TEST(PlayFabCloudScriptCaller, AScriptErrorIsRetriedAndASuccessEndsTheCaller)
{
    FakeBackend backend;
    // Atomic because the handler counts on a server thread while the test reads it.
    std::atomic<int> calls{0};
    backend.On("/v1/function", [&](const FakeBackend::Request&) {
        // The failure comes with HTTP status 200, so the caller has to look at the error field of
        // the body. The count was 0 for the first call, and later calls get the null error that
        // means success.
        if (calls++ == 0)
            return FakeBackend::Answer{200, {{"name", "ForfeitGame"}, {"error", {{"name", "ScriptError"}, {"message", "boom"}}}}};
        return FakeBackend::Answer{200, {{"name", "ForfeitGame"}, {"error", nullptr}}};
    });
    ServiceWorld world(backend.Url());
    Forfeit f(world, backend);
    EXPECT_FALSE(f.object);
    EXPECT_EQ(calls.load(), 2);
    EXPECT_TRUE(Log::Contains("PlayFab cloud script call failed with error: ScriptError - boom", LogLevel::Warning));
    EXPECT_TRUE(Log::Contains("Successfully invoked PlayFab cloud script: ForfeitGame", LogLevel::Info));
    EXPECT_FALSE(Log::Contains("Failed to execute PlayFab cloud script"));
}

} // namespace
