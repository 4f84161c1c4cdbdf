#pragma once
// The online match controller, as far as it is built: the relay connection (started on the
// first frame and again when focus returns while not connected), its connection callbacks, the
// event callback, the room's members for the match and the moves sent through the turn manager.
// Matchmaking and the turn protocol come with the rest of the controller; until then no online
// match plays unless a test sets the state below, so the phase machine takes its campaign branches.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/SingleInstance.h"
#include "online/services/NetworkingCallbacks.h"
#include "online/services/NetworkingClient.h"
#include "rules/Characters.h"

class TurnManager;

class MultiplayerManager : public SingleInstance<MultiplayerManager>, public NetworkingCallbacks {
public:
    // One member of the room, as the match is built from it.
    struct Participant {
        Characters Character = Characters::None;
        int32_t Number = 0; // the member's number in the room
        std::string NickName;
        bool IsLocal = false;
    };

    // lifecycle
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

    // the room's state as the stand-in holds it
    bool PlayingMultiplayer = false;
    bool Host = false;
    bool PublicRoom = false;
    bool HostFirst = false;
    bool CoinFlipped = false;

    [[nodiscard]] bool IsPlayingMultiplayer() const { return PlayingMultiplayer; }
    [[nodiscard]] bool IsHost() const { return Host; }
    [[nodiscard]] bool IsPublicRoom() const { return PublicRoom; }
    [[nodiscard]] bool HostGoesFirst() const { return HostFirst; }
    [[nodiscard]] bool HasFlippedCoin() const { return CoinFlipped; }
    // connected to the relay's master server and not in a transition
    [[nodiscard]] bool IsReady() const;
    // The room's members starting with the local one, in the room's order; none outside a room.
    [[nodiscard]] std::vector<Participant> ParticipantsFromLocal() const;
    // A decision of the local player for the other device; outside an online match nothing is sent.
    void SendMove(const std::map<std::string, int32_t>& move, bool isTurnComplete);
    // Leaves the match and its room; until matchmaking lands there is no room to leave.
    void QuitMatch() { PlayingMultiplayer = false; }

    // relay callbacks
    void OnConnectedToMaster() override;
    void OnFailedToConnect(DisconnectCause cause) override;
    void OnDisconnected(DisconnectCause cause) override;
    void OnPhotonEvent(uint8_t eventCode, const NetValue& content, int32_t senderId);

    // The client this controller works with (the one Networking holds unless a test gives another).
    std::shared_ptr<NetworkingClient> Client;

private:
    void StartConnecting();

    TurnManager* turnManager = nullptr;
    NetworkingClient::Subscription eventSubscription = 0;
    NetworkingClient* subscribedTo = nullptr;
};
