/*
 * Runs one MultiplayerManager in a headless world against a fake relay, token backend and
 * networking client, and judges it by the captured log, its ready flag and its rematch status. The
 * fixture installs the fakes before the manager exists, and each test then moves the world's time
 * on or hands the manager an event directly. No second device takes part, so answers from a peer
 * are simulated by calling the event handler.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "online/match/MultiplayerManager.h"
#include "tests/online/OnlineFixture.h"

namespace {

class MultiplayerManagerTest : public ::testing::Test {
protected:
    HeadlessWorld world;
    std::shared_ptr<FakeTokenBackend> backend = std::make_shared<FakeTokenBackend>();
    // Must stay declared before client: members are initialised in declaration order, and client's
    // initialiser takes this relay.
    std::shared_ptr<FakeRelay> relay = std::make_shared<FakeRelay>();
    std::shared_ptr<FakeNetworkingClient> client = std::make_shared<FakeNetworkingClient>(relay);
    MultiplayerManager* online = nullptr;

    void SetUp() override
    {
        Networking::Use(client);
        Networking::UseBackend(backend);
        auto* services = world.scene().CreateObject("Services")->AddComponent<FakeServices>();
        services->Backend = backend;
        services->Clients.push_back(client);
        online = world.scene().CreateObject("MultiplayerManager")->AddComponent<MultiplayerManager>();
    }
    void TearDown() override
    {
        // Networking holds these through static calls, so they outlast the fixture; without the
        // reset the next test would start with this one's fakes.
        Networking::Use(nullptr);
        Networking::UseBackend(nullptr);
    }
};

TEST_F(MultiplayerManagerTest, OnItsFirstFrameItConnectsAndReportsTheRelaysAnswer)
{
    world.Advance(0.5);
    EXPECT_TRUE(Log::Contains("Connected to Photon in "));
    EXPECT_TRUE(Log::Contains("Connected to Photon successfully"));
    EXPECT_TRUE(online->IsReady());
    client->DropConnection();
    world.Frame();
    EXPECT_TRUE(Log::Contains("Disconnected from Photon: ConnectionLost", LogLevel::Error));
    world.scene().SetApplicationFocus(true);
    world.Advance(0.5);
    EXPECT_TRUE(Log::Contains("Reconnecting to Photon"));
    // The log is not cleared in between, so the two are the first connection and the one after
    // focus returned.
    EXPECT_EQ(Log::Count("Connected to Photon successfully"), 2);
}

TEST_F(MultiplayerManagerTest, ARefusedTokenIsReportedAsAFailureToConnect)
{
    // Set before any frame runs, because the manager connects on its first frame.
    relay->Admits = [](const AuthenticationValues&) { return false; };
    world.Advance(0.5);
    EXPECT_TRUE(Log::Contains("Failed to connect to Photon: AuthenticationFailed", LogLevel::Error));
    EXPECT_FALSE(online->IsReady());
}

TEST_F(MultiplayerManagerTest, EventsAreLoggedAndOnlyTheGamesOwnCodesAreActedOn)
{
    struct Case {
        uint8_t code;
        bool asked;                     // this device had asked for a rematch
        std::vector<const char*> lines; // what it leads to beyond the "Event hit" line
        MultiplayerManager::RematchRequestStatus after;
    };
    using S = MultiplayerManager::RematchRequestStatus;
    const Case cases[] = {
        {0, false, {"Rematch requested"}, S::None},
        {1, true, {"Rematch accepted", "Restarting game"}, S::None}, // the restart starts from nothing
        {1, false, {"Rematch acceptance ignored: this device asked for none (None)"}, S::None},
        {2, false, {"Rematch refusal ignored: this device asked for none (None)"}, S::None},
        {2, true, {"Rematch declined"}, S::RequestDeclined},
        {11, true, {}, S::RequestSent},
        {200, true, {}, S::RequestSent},
    };
    for (const Case& c : cases) {
        online->ResetState();
        if (c.asked) online->AskForRematch();
        // Clears after AskForRematch, so that whatever asking logs does not enter the exact count
        // below.
        Log::ClearCapture();
        online->OnPhotonEvent(c.code, NetValue(online->Identity().Match()), 2);
        EXPECT_TRUE(Log::Contains(fmt::format("Event hit: {0}", c.code))) << int(c.code);
        // With at most one follow-on line the capture must hold nothing else: code 11 gives
        // exactly 1 entry, code 0 exactly 2. The accepted rematch lists two lines and is checked
        // only for containing them, leaving room for what a restart logs.
        if (c.lines.size() <= 1) {
            EXPECT_EQ(Log::Captured().size(), c.lines.size() + 1) << int(c.code);
        }
        for (const char* line : c.lines) EXPECT_TRUE(Log::Contains(line)) << int(c.code) << line;
        EXPECT_EQ(online->RematchStatus(), c.after) << int(c.code);
    }
    // the described empty content names no match, so nobody can tell which match it answers
    Log::ClearCapture();
    // The last table row left the status at RequestSent, so this request arrives while the
    // device's own is still open.
    online->OnPhotonEvent(0, NetValue::binary({}), 2);
    EXPECT_TRUE(Log::Contains("Rematch request ignored: it names no match", LogLevel::Warning));
    EXPECT_FALSE(Log::Contains("Rematch requested"));
}

} // namespace
