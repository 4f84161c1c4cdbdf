// The game's networking client against a real clawbrook-relay process on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "online/match/MultiplayerManager.h"
#include "online/match/PhotonExtensions.h"
#include "online/services/Networking.h"
#include "online/services/NetworkingService.h"
#include "online/services/RelayNetworkingClient.h"
#include "online/services/TurnManager.h"
#include "tests/online/OnlineFixture.h"
#include "tests/relay/RelayTestSupport.h"

namespace {

// One object listens to both the networking client and the turn manager. movers and moves grow
// together, so the same index in both belongs to one move.
class Recorder : public NetworkingCallbacks, public TurnManagerCallbacks {
public:
    bool connected = false, joined = false;
    std::optional<DisconnectCause> failed;
    std::vector<int32_t> entered;
    std::vector<NetValue> moves;
    std::vector<int32_t> movers;
    void OnConnectedToMaster() override { connected = true; }
    void OnFailedToConnect(DisconnectCause c) override { failed = c; }
    void OnJoinedRoom() override { joined = true; }
    void OnPlayerEnteredRoom(const RoomMember& m) override { entered.push_back(m.ActorNumber); }
    void OnPlayerMove(const RoomMember& m, int32_t, const NetValue& move) override
    {
        movers.push_back(m.ActorNumber);
        moves.push_back(move);
    }
};

// Members are destroyed in reverse order, so the clients go first, then the relay they talk to,
// then the world.
class RelayIntegrationTest : public ::testing::Test {
protected:
    HeadlessWorld world;
    RelayProcess relay;

    // User and token are separate so that a test can present a token signed for someone else.
    // Returns while the connection is still being made; the caller waits with Until.
    std::shared_ptr<RelayNetworkingClient> Client(const std::string& user, const std::string& token, Recorder& rec)
    {
        auto c = std::make_shared<RelayNetworkingClient>(RelayNetworkingClient::Options{relay.Url(), {}});
        AuthenticationValues v;
        v.AddAuthParameter("username", user);
        v.AddAuthParameter("token", token);
        c->SetAuthValues(v);
        // The nickname takes the first character of the user id: "AAAAAAAAAAAAAAAA" becomes
        // "PLAYERNAMEA".
        c->SetNickName("PLAYERNAME" + user.substr(0, 1));
        c->AddCallbackTarget(&rec);
        c->ConnectUsingSettings("0.1.0");
        clients.push_back(c);
        return c;
    }
    // Services every client (and runs frames) until done() holds; real time, bounded.
    bool Until(const std::function<bool()>& done, double seconds = 5.0)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            // Clients first, then a frame, then the condition, so done() sees what this pass
            // brought in.
            for (auto& c : clients) c->Service();
            world.Frame();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    void TearDown() override
    {
        // The current client, the backend and the cached generators are shared by the whole
        // process; left in place, they would leak into the next test.
        Networking::Use(nullptr);
        Networking::UseBackend(nullptr);
        PhotonExtensions::FlushRandomCache();
    }
    std::vector<std::shared_ptr<RelayNetworkingClient>> clients;
};

TEST_F(RelayIntegrationTest, TwoGameClientsMeetShareTheSeedAndPlayAMove)
{
    Recorder ra, rb;
    auto a = Client("AAAAAAAAAAAAAAAA", relay.Token("AAAAAAAAAAAAAAAA"), ra);
    auto b = Client("BBBBBBBBBBBBBBBB", relay.Token("BBBBBBBBBBBBBBBB"), rb);
    ASSERT_TRUE(Until([&] { return ra.connected && rb.connected; }));
    EXPECT_TRUE(a->IsConnectedAndReady());

    PhotonExtensions::FlushRandomCache();
    Networking::Use(a);
    // Set before the room exists, so that b can find it on member 1 as soon as it has joined.
    PhotonExtensions::SetCharacterType(a->LocalPlayer(), Characters::Captain_Cuddles);
    RoomOptions options;
    options.PlayerTtl = 60000;
    // One below the int32 maximum of 2147483647. The creator's generator is then seeded with
    // 2147483645, which the log check further down expects.
    options.CustomRoomProperties = {{"Seed", 2147483646}};
    ASSERT_TRUE(a->CreateRoom("", options));
    ASSERT_TRUE(Until([&] { return ra.joined; }));
    ASSERT_TRUE(b->JoinRandomRoom());
    ASSERT_TRUE(Until([&] { return rb.joined && !ra.entered.empty(); }));
    EXPECT_EQ(a->CurrentRoom()->Name, b->CurrentRoom()->Name);
    EXPECT_TRUE(a->IsMasterClient());
    EXPECT_FALSE(b->IsMasterClient());
    EXPECT_EQ(b->LocalPlayer().ActorNumber, 2);
    // Read through b's view of the room, so the value must have crossed the relay.
    EXPECT_EQ(PhotonExtensions::GetCharacterType(*b->CurrentRoom()->GetMember(1)), Characters::Captain_Cuddles);

    // the same generators on both devices: the creator's from seed - 1 at the top of the range
    std::vector<std::vector<int32_t>> draws;
    // Fills draws as a's player 1, a's player 2, b's player 1, b's player 2, so indexes 0 and 2
    // must match, as must 1 and 3. The flush on each device makes GetRandom start over; with a's
    // cached generators b would continue their sequence instead of repeating it.
    for (auto& device : {std::static_pointer_cast<NetworkingClient>(a), std::static_pointer_cast<NetworkingClient>(b)}) {
        Networking::Use(device);
        PhotonExtensions::FlushRandomCache();
        for (int32_t id : {1, 2}) {
            std::vector<int32_t> d;
            d.reserve(6);
            auto r = PhotonExtensions::GetRandom(id);
            // With a range of 2^30 values, six equal draws by chance are out of the question, so
            // the comparisons below mean something.
            for (int i = 0; i < 6; ++i) d.push_back(r->Next(0, 1 << 30));
            draws.push_back(d);
        }
    }
    EXPECT_EQ(draws[0], draws[2]);
    EXPECT_EQ(draws[1], draws[3]);
    EXPECT_NE(draws[0], draws[1]);
    EXPECT_TRUE(Log::Contains("Setting seed 2147483645 for player 1"));

    // a move through the turn managers
    auto* turnA = world.scene().CreateObject("A")->AddComponent<TurnManager>();
    auto* turnB = world.scene().CreateObject("B")->AddComponent<TurnManager>();
    turnA->Attach(a);
    turnB->Attach(b);
    turnA->TurnManagerListener = &ra;
    turnB->TurnManagerListener = &rb;
    const NetValue move = {{"Phase", 0}, {"CardInHandIndex", 3}, {"CardOnBoardIndex", 1}};
    turnA->SendMove(move, false);
    ASSERT_TRUE(Until([&] { return !rb.moves.empty(); }));
    EXPECT_EQ(rb.moves[0], move);
    EXPECT_EQ(rb.movers[0], 1);
    EXPECT_EQ(ra.moves.size(), 1u); // its own echo, and nothing back from the relay
    // The turn managers live in the world, which outlasts the two recorders on this function's
    // stack, so the pointers to them are taken back here.
    turnA->TurnManagerListener = nullptr;
    turnB->TurnManagerListener = nullptr;

    // the synchronised clocks agree
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const double ta = a->ServerTime(), tb = b->ServerTime();
    // Two clocks that both stood at 0 would agree as well, so the check after this one rules that
    // out.
    EXPECT_NEAR(ta, tb, 0.005);
    EXPECT_GT(ta, 0.0);
}

// The token is properly signed and not expired; its user is the one thing that does not match, so
// the refusal must come from that comparison.
TEST_F(RelayIntegrationTest, ATokenIssuedToAnotherUserIsRefusedWithItsCause)
{
    Recorder r;
    Client("CCCCCCCCCCCCCCCC", relay.Token("DDDDDDDDDDDDDDDD"), r);
    ASSERT_TRUE(Until([&] { return r.failed.has_value(); }));
    EXPECT_EQ(*r.failed, DisconnectCause::AuthenticationFailed);
    EXPECT_FALSE(r.connected);
}

TEST_F(RelayIntegrationTest, TheControllerConnectsThroughTheTokenTheBackendHandsOut)
{
    auto backend = std::make_shared<FakeTokenBackend>();
    backend->Token = relay.Token("0123456789ABCDEF"); // the fake's player id
    // Not made through Client(), since NetworkingService is to supply the login and connect. It is
    // also not in clients, so in Until it is driven by the world's frames alone.
    auto client = std::make_shared<RelayNetworkingClient>(RelayNetworkingClient::Options{relay.Url(), {}});
    Networking::Use(client);
    Networking::UseBackend(backend);
    auto* services = world.scene().CreateObject("Services")->AddComponent<FakeServices>();
    services->Backend = backend;
    world.scene().CreateObject("NetworkingService")->AddComponent<NetworkingService>();
    world.scene().CreateObject("MultiplayerManager")->AddComponent<MultiplayerManager>();
    ASSERT_TRUE(Until([] { return Log::Contains("Connected to Photon successfully"); }));
    EXPECT_TRUE(Log::Contains("Connected to Photon in "));
    // The token is a credential, so it must not appear in the log, neither by the log's own count
    // nor as part of any captured entry.
    EXPECT_EQ(Log::Count(backend->Token), 0);
    for (const LogEntry& e : Log::Captured()) EXPECT_EQ(e.Text.find(backend->Token), std::string::npos);
}

} // namespace
