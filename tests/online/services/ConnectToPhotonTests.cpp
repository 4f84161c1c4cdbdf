/*
 * Runs the connector's coroutine in a headless world against a fake token backend, relay and
 * networking client, then checks the requests made, the lines logged and the state reached. The
 * fixture gives one backend and one client both to the connector and to the services component
 * that hosts the coroutine, so a test steers the run by changing the backend's fields. Those
 * fields are set before Run, which starts the coroutine and moves virtual time forward. The last
 * test needs no world, as it only samples random nicknames.
 */
#include <gtest/gtest.h>

#include <regex>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "online/services/ConnectToPhoton.h"
#include "online/services/Constants.h"
#include "tests/online/OnlineFixture.h"

namespace {

class ConnectToPhotonTest : public ::testing::Test {
protected:
    HeadlessWorld world;
    std::shared_ptr<FakeTokenBackend> backend = std::make_shared<FakeTokenBackend>();
    std::shared_ptr<FakeRelay> relay = std::make_shared<FakeRelay>();
    std::shared_ptr<FakeNetworkingClient> client = std::make_shared<FakeNetworkingClient>(relay);
    std::shared_ptr<ConnectToPhoton> connector = std::make_shared<ConnectToPhoton>(backend, client);
    FakeServices* services = nullptr;

    void SetUp() override
    {
        services = world.scene().CreateObject("Services")->AddComponent<FakeServices>();
        services->Backend = backend;
        services->Clients.push_back(client);
    }
    void Run(double seconds)
    {
        services->StartCoroutine(connector->Connect());
        world.Advance(seconds);
    }
};

TEST_F(ConnectToPhotonTest, RetriesAfterOneTwoAndFourSecondsThenAbortsNamingThree)
{
    // More failures than the run can use up, so only the connector's own limit can end the
    // retries.
    backend->FailuresFirst = 100;
    // The requests fall at about 0, 1, 3 and 7 seconds, so 12 leaves room for a fifth to show
    // itself if the limit did not hold.
    Run(12.0);
    ASSERT_EQ(backend->RequestTimes.size(), 4u);
    const double expectedGaps[] = {1.0, 2.0, 4.0};
    for (int i = 0; i < 3; ++i) {
        // one frame for the answer to arrive, one or two for the wait to be seen
        EXPECT_NEAR(backend->RequestTimes[i + 1] - backend->RequestTimes[i], expectedGaps[i], 0.05) << i;
    }
    EXPECT_EQ(Log::Count("Attempting to get token for Photon"), 4);
    EXPECT_EQ(Log::Count("Failed to get PlayFab token for Photon: relay tokens are off"), 4);
    EXPECT_TRUE(Log::Contains("Failed to connect to Photon after 3 attempts. Aborting", LogLevel::Error));
    // The abort line reads "after 3 attempts", so it does not match this text; the count is for
    // the separate line that gives the time taken.
    EXPECT_EQ(Log::Count("Failed to connect to Photon in "), 1);
    EXPECT_EQ(Log::Count("Connected to Photon in "), 0);
    EXPECT_EQ(connector->Status(), ConnectToPhoton::ConnectionStatus::FailedToConnect);
    EXPECT_EQ(client->State(), ClientState::PeerCreated); // never told to connect
}

TEST_F(ConnectToPhotonTest, ATokenOnTheSecondTryConnectsWithTheUserNameTokenNickNameAndVersion)
{
    backend->FailuresFirst = 1;
    // The retry comes after about one second, which leaves about two for connecting.
    Run(3.0);
    ASSERT_EQ(backend->RequestTimes.size(), 2u);
    EXPECT_EQ(backend->AppIds[0], "clawbrook-relay");
    EXPECT_EQ(connector->Status(), ConnectToPhoton::ConnectionStatus::Connected);
    EXPECT_EQ(Log::Count("Connected to Photon in "), 1);
    EXPECT_TRUE(Log::Contains("Connecting to Photon using settings: " + Application::version()));
    ASSERT_TRUE(client->AuthValues().has_value());
    const auto& params = client->AuthValues()->Parameters;
    EXPECT_EQ(params.at(Constants::PlayFabAuthUsernameParameterName), "0123456789ABCDEF");
    EXPECT_EQ(params.at(Constants::PlayFabAuthTokenParameterName), backend->Token);
    EXPECT_TRUE(std::regex_match(client->NickName(), std::regex("PLAYERNAME[0-9]{1,2}")));
    EXPECT_FLOAT_EQ(client->KeepAliveInBackground(), 60.0f);
    EXPECT_EQ(client->GameVersion(), Application::version());
    EXPECT_EQ(client->State(), ClientState::ConnectedToMasterServer);
    for (const LogEntry& e : Log::Captured()) EXPECT_EQ(e.Text.find("secret"), std::string::npos) << e.Text;
}

TEST_F(ConnectToPhotonTest, WithoutABackendLoginNoTokenIsEverAskedFor)
{
    backend->LoggedIn = false;
    Run(5.0);
    EXPECT_TRUE(backend->RequestTimes.empty());
    EXPECT_EQ(connector->Status(), ConnectToPhoton::ConnectionStatus::None);
    // The coroutine from Run is still waiting, so the login alone must set it going; Run is not
    // called again.
    backend->LoggedIn = true;
    world.Advance(0.1);
    EXPECT_EQ(backend->RequestTimes.size(), 1u);
    EXPECT_TRUE(Log::Contains("Requesting Photon token from PlayFab"));
}

TEST(ConnectToPhotonNickName, IsPlayerNameAndANumberUpTo99)
{
    // The number is random, so one draw would prove little. The pattern must match the whole name:
    // 0 and 99 pass, 07 and 100 do not.
    for (int i = 0; i < 200; ++i) {
        const std::string name = ConnectToPhoton::RandomNickName();
        ASSERT_TRUE(std::regex_match(name, std::regex("PLAYERNAME([0-9]|[1-9][0-9])"))) << name;
    }
}

} // namespace
