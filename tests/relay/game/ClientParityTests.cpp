// The in-process fake and the real relay behind the same networking client interface: each
// room rule the game relies on, played once against each, must come out the same.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <tuple>

#include "online/services/RelayNetworkingClient.h"
#include "tests/relay/RelayTestSupport.h"
#include "tests/support/online/FakeNetworkingClient.h"

namespace {

// Keeps callbacks as counts and short strings that a test can poll and compare. Nothing is reset
// between steps, so a reconnect shows as connected going from 1 to 2, and a new failure as a
// longer list.
struct Seen : NetworkingCallbacks {
    int connected = 0, joined = 0;
    std::vector<std::pair<std::string, int32_t>> failures; // which operation, code
    std::vector<std::string> members;                      // "entered 2", "inactive 1", ...
    void OnConnectedToMaster() override { ++connected; }
    void OnJoinedRoom() override { ++joined; }
    void OnJoinRoomFailed(int32_t code, const std::string&) override { failures.emplace_back("join", code); }
    void OnJoinRandomFailed(int32_t code, const std::string&) override { failures.emplace_back("random", code); }
    void OnCreateRoomFailed(int32_t code, const std::string&) override { failures.emplace_back("create", code); }
    void OnPlayerEnteredRoom(const RoomMember& m) override { members.push_back("entered " + std::to_string(m.ActorNumber)); }
    void OnPlayerLeftRoom(const RoomMember& m) override { members.push_back("left " + std::to_string(m.ActorNumber)); }
    void OnPlayerInactive(const RoomMember& m) override { members.push_back("inactive " + std::to_string(m.ActorNumber)); }
    void OnPlayerReturned(const RoomMember& m) override { members.push_back("returned " + std::to_string(m.ActorNumber)); }
};

// The parameter picks the side under test: "relay" starts a process, and otherwise the relay
// pointer stays null and the clients share one FakeRelay, which is how they meet in the same
// rooms. The other methods tell the two cases apart by that pointer.
class ClientParityTest : public ::testing::TestWithParam<std::string> {
protected:
    std::unique_ptr<RelayProcess> relay;
    std::shared_ptr<FakeRelay> fake = std::make_shared<FakeRelay>();
    std::vector<std::shared_ptr<NetworkingClient>> clients;
    std::vector<std::unique_ptr<Seen>> seen;

    void SetUp() override
    {
        if (GetParam() == "relay") relay = std::make_unique<RelayProcess>();
    }
    void TearDown() override
    {
        // Clients hold raw pointers to the Seen objects, and seen, declared last, would be
        // destroyed first. Clearing the clients here, before the relay stops, lets them go while
        // their callback targets and their server still exist.
        clients.clear();
        relay.reset();
    }
    // A connected client of this user and what it has seen.
    std::pair<NetworkingClient*, Seen*> Device(const std::string& user)
    {
        std::shared_ptr<NetworkingClient> c;
        if (relay) c = std::make_shared<RelayNetworkingClient>(RelayNetworkingClient::Options{relay->Url(), {}});
        else c = std::make_shared<FakeNetworkingClient>(fake);
        AuthenticationValues v;
        v.AddAuthParameter("username", user);
        v.AddAuthParameter("token", relay ? relay->Token(user) : "");
        c->SetAuthValues(v);
        seen.push_back(std::make_unique<Seen>());
        // The target is registered before connecting so that no callback is missed. Each Seen has
        // its own allocation, so this pointer stays valid when the vector grows.
        c->AddCallbackTarget(seen.back().get());
        c->ConnectUsingSettings("0.1.0");
        // Has to come before Until, which services only the clients in this list; otherwise this
        // one would never report that it connected.
        clients.push_back(c);
        Seen* s = seen.back().get();
        // The ASSERT macros need a function returning void, so a failed connection is recorded
        // here and the test goes on.
        EXPECT_TRUE(Until([s] { return s->connected > 0; }));
        return {c.get(), s};
    }
    bool Until(const std::function<bool()>& done, double seconds = 5.0)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            // All clients are serviced before the condition is checked, because one client's step
            // often shows up as a callback on another.
            for (auto& c : clients) c->Service();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    static RoomOptions Options(bool visible)
    {
        RoomOptions o;
        o.IsVisible = visible;
        o.PlayerTtl = 60000;
        o.CustomRoomProperties = {{"Seed", 42}};
        return o;
    }
};

// Takes c through four refusals in turn: no random match, room not found, room full and room
// closed. Its failure list is never cleared, so waiting for size 2, 3 and 4 proves that a new
// answer came and not an old one.
TEST_P(ClientParityTest, JoinFailuresCarryTheRelaysCodes)
{
    NetworkingClient* a = nullptr;
    Seen* sa = nullptr;
    std::tie(a, sa) = Device("AAAAAAAAAAAAAAA1");
    NetworkingClient* b = nullptr;
    Seen* sb = nullptr;
    std::tie(b, sb) = Device("BBBBBBBBBBBBBBB2");
    NetworkingClient* c = nullptr;
    Seen* sc = nullptr;
    std::tie(c, sc) = Device("CCCCCCCCCCCCCCC3");
    c->JoinRandomRoom(); // nothing open yet
    ASSERT_TRUE(Until([&] { return !sc->failures.empty(); }));
    EXPECT_EQ(sc->failures.back(), std::make_pair(std::string("random"), static_cast<int32_t>(RoomErrorCode::NoRandomMatch)));
    c->JoinRoom("charlie-goat-77");
    ASSERT_TRUE(Until([&] { return sc->failures.size() == 2; }));
    EXPECT_EQ(sc->failures.back().second, static_cast<int32_t>(RoomErrorCode::RoomNotFound));

    a->JoinOrCreateRoom("charlie-goat-77", Options(false));
    ASSERT_TRUE(Until([&] { return sa->joined == 1; }));
    b->JoinRandomRoom(); // a hidden room is not found at random
    ASSERT_TRUE(Until([&] { return !sb->failures.empty(); }));
    EXPECT_EQ(sb->failures.back().second, static_cast<int32_t>(RoomErrorCode::NoRandomMatch));
    b->JoinOrCreateRoom("charlie-goat-77", Options(false)); // the same name finds it
    // The join reaches b and the news of it reaches a separately, in no promised order, so the
    // wait covers both before either is checked.
    ASSERT_TRUE(Until([&] { return sb->joined == 1 && !sa->members.empty(); }));
    EXPECT_EQ(sa->members, std::vector<std::string>{"entered 2"});
    EXPECT_EQ(b->CurrentRoom()->CustomProperties.value("Seed", 0), 42);

    // Options sets no member limit, so the room's default applies, and a and b already fill it.
    c->JoinRoom("charlie-goat-77");
    ASSERT_TRUE(Until([&] { return sc->failures.size() == 3; }));
    EXPECT_EQ(sc->failures.back().second, static_cast<int32_t>(RoomErrorCode::RoomFull));
    a->CloseRoom();
    ASSERT_TRUE(Until([&] { return b->CurrentRoom() && !b->CurrentRoom()->IsOpen; }));
    // b leaves to free a seat, so the next refusal can only come from the room being closed.
    // Waiting for "left 2" matters: a join sent sooner could still be refused as full.
    b->LeaveRoom();
    ASSERT_TRUE(Until([&] { return !sa->members.empty() && sa->members.back() == "left 2"; }));
    c->JoinRoom("charlie-goat-77");
    ASSERT_TRUE(Until([&] { return sc->failures.size() == 4; }));
    EXPECT_EQ(sc->failures.back().second, static_cast<int32_t>(RoomErrorCode::RoomClosed));
}

// Follows member 2 through a's eyes: its list grows from "entered 2" to "inactive 2" to "returned
// 2", and the waits use those sizes of 1, 2 and 3.
TEST_P(ClientParityTest, ADroppedMemberKeepsItsSeatAndComesBackUnderItsOwnNumber)
{
    NetworkingClient* a = nullptr;
    Seen* sa = nullptr;
    std::tie(a, sa) = Device("AAAAAAAAAAAAAAA1");
    NetworkingClient* b = nullptr;
    Seen* sb = nullptr;
    std::tie(b, sb) = Device("BBBBBBBBBBBBBBB2");
    a->CreateRoom("", Options(true));
    ASSERT_TRUE(Until([&] { return sa->joined == 1; }));
    b->JoinRandomRoom();
    ASSERT_TRUE(Until([&] { return sb->joined == 1 && !sa->members.empty(); }));
    // The room was created with an empty name, so the one it was given is read from a and kept for
    // b's way back.
    const std::string name = a->CurrentRoom()->Name;
    a->CloseRoom();
    // Once b sees the room closed, the close has surely been handled before b drops; its return
    // then tests a closed room.
    ASSERT_TRUE(Until([&] { return b->CurrentRoom() && !b->CurrentRoom()->IsOpen; }));

    b->Disconnect(); // gone without leaving
    ASSERT_TRUE(Until([&] { return sa->members.size() == 2; }));
    EXPECT_EQ(sa->members.back(), "inactive 2");
    EXPECT_EQ(a->CurrentRoom()->PlayerCount(), 2); // the seat is still taken

    // The same client object connects again, so its first connection must be fully down before
    // ConnectUsingSettings is called.
    ASSERT_TRUE(Until([&] { return b->State() == ClientState::Disconnected; }));
    b->ConnectUsingSettings("0.1.0");
    ASSERT_TRUE(Until([&] { return sb->connected == 2; }));
    b->JoinRoom(name); // closed, but the seat is b's
    // joined is 2 because the first join still counts.
    ASSERT_TRUE(Until([&] { return sb->joined == 2 && sa->members.size() == 3; }));
    EXPECT_EQ(sa->members.back(), "returned 2");
    EXPECT_EQ(b->LocalPlayer().ActorNumber, 2);
    EXPECT_TRUE(sb->failures.empty());
}

// Each TEST_P runs once per value, so the two tests make four runs; only the "relay" ones start a
// process.
INSTANTIATE_TEST_SUITE_P(FakeAndRelay, ClientParityTest, ::testing::Values("fake", "relay"));

} // namespace
