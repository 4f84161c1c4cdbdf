#pragma once
// Fakes for the game's online tests: a backend that hands out relay tokens (or fails to) one
// frame after the request, and two fake networking clients sharing one fake relay.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "online/services/Networking.h"
#include "online/services/RelayTokenBackend.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/online/FakeNetworkingClient.h"

class FakeTokenBackend : public RelayTokenBackend {
public:
    bool LoggedIn = true;
    int FailuresFirst = 0; // requests answered with an error before tokens come
    std::string Token = "v1.secret-payload.secret-signature";
    std::vector<double> RequestTimes; // scene time of each request
    std::vector<std::string> AppIds;

    bool IsClientLoggedIn() const override { return LoggedIn; }
    std::string CurrentPlayFabId() const override { return "0123456789ABCDEF"; }
    void GetPhotonAuthenticationToken(const std::string& appId, std::function<void(const std::string&)> onResult,
                                      std::function<void(const std::string&)> onError) override
    {
        RequestTimes.push_back(Time::time());
        AppIds.push_back(appId);
        const bool fail = static_cast<int>(RequestTimes.size()) <= FailuresFirst;
        pending.push_back([=, this] {
            if (fail) onError("relay tokens are off");
            else onResult(Token);
        });
    }
    // answers arrive on the main thread, between frames
    void Deliver()
    {
        auto now = std::move(pending);
        pending.clear();
        for (auto& f : now) f();
    }

private:
    std::deque<std::function<void()>> pending;
};

// Runs the fake backend's answers and the fake clients' news once per frame.
class FakeServices : public Component {
public:
    std::shared_ptr<FakeTokenBackend> Backend;
    std::vector<std::shared_ptr<FakeNetworkingClient>> Clients;
    void Update() override
    {
        if (Backend) Backend->Deliver();
        for (auto& c : Clients) c->Service();
    }
};

// Two clients admitted to one fake relay, connected and serviced by hand.
struct TwoClients {
    std::shared_ptr<FakeRelay> relay = std::make_shared<FakeRelay>();
    std::shared_ptr<FakeNetworkingClient> a = Make("A"), b = Make("B");

    std::shared_ptr<FakeNetworkingClient> Make(const std::string& user)
    {
        auto c = std::make_shared<FakeNetworkingClient>(relay);
        AuthenticationValues v;
        v.AddAuthParameter("username", user);
        c->SetAuthValues(v);
        c->SetNickName("PLAYERNAME" + user);
        c->ConnectUsingSettings("0.1.0");
        c->Service();
        return c;
    }
    void Service()
    {
        a->Service();
        b->Service();
    }
    // A creates a room with this seed, B joins it by name.
    void MeetIn(int32_t seed)
    {
        RoomOptions options;
        options.PlayerTtl = 60000;
        options.CustomRoomProperties = {{"Seed", seed}};
        a->CreateRoom("alpha-rat-42", options);
        Service();
        b->JoinRoom("alpha-rat-42");
        Service();
        Service();
    }
};
